/*
 * Checks a text whose attributes are kept as runs: ranges that follow each other without gaps,
 * where neighbours with equal attributes are joined. Small edits on the seven characters "aaBBBcc"
 * are compared with runs worked out by hand, then random edits are compared with a plain model
 * that stores attributes for each character. The last test compares the CPU cost of marking a
 * short and a long text.
 */
#include "platform/views/AttributedString.h"
#include "tests/platform/views/ThreadCpu.h"

#include <gtest/gtest.h>

#include <random>

// The test library finds this by the type of its argument, so it stands outside the unnamed
// namespace; a failed comparison then shows {2, 3}.
void PrintTo(const TextRange &range, std::ostream *out) { *out << '{' << range.location << ", " << range.length << '}'; }

namespace {

const TextAttributes kPlain{.foregroundColor = QColor(Qt::black)};
// Differs from the others in color, underline and key, so a changed color alone does not make it
// equal to green.
const TextAttributes kLink{.foregroundColor = QColor(Qt::blue), .underline = true, .key = QStringLiteral("link")};
const TextAttributes kGreen{.foregroundColor = QColor(Qt::green)};

// "aaBBBcc": plain, link, green.
AttributedString threeRuns()
{
    AttributedString text(QStringLiteral("aaBBBcc"), kPlain);
    // Ranges are a location and a length: {2, 3} covers characters 2 to 4, and the green run
    // starts at 5.
    text.setAttributes({2, 3}, kLink);
    text.setAttributes({5, 2}, kGreen);
    return text;
}

using Runs = QList<AttributedString::Run>;

}  // namespace

TEST(AttributedStringTest, ReplacingTakesTheFirstReplacedCharactersAttributesAndMovesWhatFollows)
{
    struct Case {
        const char *name;
        TextRange range;
        QString text;
        QString string;
        Runs runs;
    };
    // New text takes the attributes of the first character it replaces. With an empty range it
    // takes those of the character before, or at location 0 those of the character there. In
    // "spans two runs", {1, 3} removes "aBB"; the character at 1 is plain, so "yz" is plain and
    // joins the first "a" as {0, 3}, leaving one link character at 3. In "reaches past the end",
    // {6, 9} is cut to the single character at 6.
    const Case cases[] = {
        {"shrinks a run", {2, 3}, QStringLiteral("x"), QStringLiteral("aaxcc"),
         Runs{{{0, 2}, kPlain}, {{2, 1}, kLink}, {{3, 2}, kGreen}}},
        {"spans two runs", {1, 3}, QStringLiteral("yz"), QStringLiteral("ayzBcc"),
         Runs{{{0, 3}, kPlain}, {{3, 1}, kLink}, {{4, 2}, kGreen}}},
        {"removes a whole run", {2, 3}, QString(), QStringLiteral("aacc"), Runs{{{0, 2}, kPlain}, {{2, 2}, kGreen}}},
        {"inserts after a character", {5, 0}, QStringLiteral("ii"), QStringLiteral("aaBBBiicc"),
         Runs{{{0, 2}, kPlain}, {{2, 5}, kLink}, {{7, 2}, kGreen}}},
        {"inserts at the start", {0, 0}, QStringLiteral("s"), QStringLiteral("saaBBBcc"),
         Runs{{{0, 3}, kPlain}, {{3, 3}, kLink}, {{6, 2}, kGreen}}},
        {"reaches past the end", {6, 9}, QStringLiteral("zz"), QStringLiteral("aaBBBczz"),
         Runs{{{0, 2}, kPlain}, {{2, 3}, kLink}, {{5, 3}, kGreen}}},
        {"empties the text", {0, 7}, QString(), QString(), Runs{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh text for each case, so no case depends on the edits of another.
        AttributedString text = threeRuns();
        text.replaceCharacters(c.range, c.text);
        EXPECT_EQ(text.string(), c.string);
        EXPECT_EQ(text.runs(), c.runs);
    }
    // With no character to take attributes from, the new text gets the default ones.
    AttributedString empty;
    empty.replaceCharacters({0, 0}, QStringLiteral("new"));
    EXPECT_EQ(empty.runs(), (Runs{{{0, 3}, {}}}));
}

TEST(AttributedStringTest, AddingMergesAttributesSettingReplacesThemAndEqualNeighboursJoin)
{
    AttributedString text = threeRuns();
    // {1, 3} crosses the border at 2, so both runs split: one plain and two link characters gain
    // kerning, and the link character at 4 stays as it was.
    text.addAttributes({1, 3}, {.kerning = 2});
    TextAttributes plainKerned = kPlain;
    plainKerned.kerning = 2;
    TextAttributes linkKerned = kLink;
    linkKerned.kerning = 2;
    EXPECT_EQ(text.runs(), (Runs{{{0, 1}, kPlain}, {{1, 1}, plainKerned}, {{2, 2}, linkKerned}, {{4, 1}, kLink},
                                 {{5, 2}, kGreen}}));

    // {4, 3} covers the last link character and both green ones. The link character turns green
    // but keeps its underline and key, so it does not join the green run after it.
    text.addAttributes({4, 3}, {.foregroundColor = QColor(Qt::green)});
    TextAttributes greenLink = kLink;
    greenLink.foregroundColor = QColor(Qt::green);
    EXPECT_EQ(text.runs().at(3), (AttributedString::Run{{4, 1}, greenLink}));

    // Setting drops kerning, underline and key, which leaves seven equal characters and so one
    // run.
    text.setAttributes({0, 7}, kGreen);
    EXPECT_EQ(text.runs(), (Runs{{{0, 7}, kGreen}}));
    // Only two characters are left from 5 on, so the length of 10 is cut to 2.
    text.setAttributes({5, 10}, kPlain);
    EXPECT_EQ(text.runs(), (Runs{{{0, 5}, kGreen}, {{5, 2}, kPlain}}));
}

TEST(AttributedStringTest, AppendingJoinsARunEqualToTheLastAndSkipsEmptyText)
{
    AttributedString text;
    text.append(QStringLiteral("aa"), kPlain);
    // Empty text must not leave a run of length 0 between its neighbours.
    text.append({}, kLink);
    text.append(QStringLiteral("BBB"), kLink);
    text.append(QStringLiteral("B"), kLink);
    // Plain again, but the link run lies between, so this stays apart from the first run.
    text.append(QStringLiteral("cc"), kPlain);
    EXPECT_EQ(text.string(), QStringLiteral("aaBBBBcc"));
    EXPECT_EQ(text.runs(), (Runs{{{0, 2}, kPlain}, {{2, 4}, kLink}, {{6, 2}, kPlain}}));
}

TEST(AttributedStringTest, EffectiveRangesFollowOneAttributeOrAllOfThem)
{
    // After the three additions the runs are {0, 2} plain, {2, 2} key a, {4, 2} key a underlined,
    // {6, 2} key b underlined and {8, 2} plain.
    AttributedString text(QStringLiteral("0123456789"), kPlain);
    text.addAttributes({2, 4}, {.key = QStringLiteral("a")});
    text.addAttributes({6, 2}, {.key = QStringLiteral("b")});
    text.addAttributes({4, 4}, {.underline = true});

    TextRange all;
    const TextAttributes at3 = text.attributesAt(3, &all);
    EXPECT_EQ(at3.key, QStringLiteral("a"));
    // With all attributes compared, the range stops at 4, where the underline starts.
    EXPECT_EQ(all, (TextRange{2, 2}));
    // For the key alone, the underline starting at 4 is no border, so the range goes on to 6.
    EXPECT_EQ(text.effectiveRange(TextAttribute::Key, 3), (TextRange{2, 4}));
    EXPECT_EQ(text.effectiveRange(TextAttribute::Underline, 7), (TextRange{4, 4}));
    // Where the attribute is not set, the range is the stretch without it.
    EXPECT_EQ(text.effectiveRange(TextAttribute::Key, 9), (TextRange{8, 2}));
    EXPECT_EQ(text.effectiveRange(TextAttribute::ForegroundColor, 5), (TextRange{0, 10}));
    // The two ranges touch at 6 but stay apart because their keys differ; the underline across the
    // same border is one range.
    EXPECT_EQ(text.rangesOf(TextAttribute::Key), (QList<TextRange>{{2, 4}, {6, 2}}));
    EXPECT_EQ(text.rangesOf(TextAttribute::Underline), (QList<TextRange>{{4, 4}}));
    EXPECT_TRUE(text.rangesOf(TextAttribute::InlineObject).isEmpty());

    // The end of the text is no character: it gives default attributes and an empty range at that
    // location.
    EXPECT_EQ(text.attributesAt(10, &all), TextAttributes());
    EXPECT_EQ(all, (TextRange{10, 0}));
    EXPECT_EQ(text.attributesAt(-1), TextAttributes());
}

TEST(AttributedStringTest, RangesThatOnlyTouchMeetInAnEmptyRangeAndRangesApartInNone)
{
    struct Case {
        TextRange a;
        TextRange b;
        TextRange shared;
    };
    // {2, 5} ends at 7 and {4, 10} starts at 4, so they share {4, 3}. Ranges that touch at 5 give
    // {5, 0}, which keeps the place, in either order; ranges with a gap give {0, 0}.
    const Case cases[] = {
        {{2, 5}, {4, 10}, {4, 3}},
        {{0, 10}, {3, 2}, {3, 2}},
        {{2, 3}, {5, 4}, {5, 0}},
        {{5, 4}, {2, 3}, {5, 0}},
        {{2, 2}, {5, 4}, {0, 0}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(intersection(c.a, c.b), c.shared);
    }
}

TEST(AttributedStringTest, SubstringsKeepTheirAttributesAndReplacementsBringTheirOwn)
{
    const AttributedString text = threeRuns();
    // Locations in the substring count from its own start: the link run at 2 is found at 1.
    EXPECT_EQ(text.attributedSubstring({1, 5}).runs(), (Runs{{{0, 1}, kPlain}, {{1, 3}, kLink}, {{4, 1}, kGreen}}));
    EXPECT_EQ(text.attributedSubstring({1, 5}).string(), QStringLiteral("aBBBc"));
    EXPECT_EQ(text.attributedSubstring({5, 9}).string(), QStringLiteral("cc")) << "cut to the text";

    AttributedString replaced = text;
    AttributedString green(QStringLiteral("gg"), kGreen);
    // The inserted green {2, 2} meets the old green run, now at {4, 2}, and they become {2, 4}.
    replaced.replaceCharacters({2, 3}, green);
    EXPECT_EQ(replaced.string(), QStringLiteral("aaggcc"));
    EXPECT_EQ(replaced.runs(), (Runs{{{0, 2}, kPlain}, {{2, 4}, kGreen}})) << "equal neighbours join";
    replaced.replaceCharacters({0, 6}, AttributedString());
    EXPECT_TRUE(replaced.runs().isEmpty());
}

// Edits anywhere in a text of many runs keep the runs those of its characters: each run over
// characters of equal attributes, neighbours apart, every location where the lengths before
// it end.
TEST(AttributedStringTest, EditsAmongManyRunsKeepTheRunsOfTheCharacters)
{
    AttributedString text(QString(400, u'a'), kPlain);
    QString string = text.string();
    // The model holds one set of attributes for each character, so it has no runs to split or join
    // and can't share such a mistake with the text.
    QList<TextAttributes> characters(string.size(), kPlain);
    const TextAttributes kinds[] = {kPlain, kLink, kGreen, {.kerning = 1}};
    // A fixed seed repeats the same edits in each run, so the edit number in a failure leads back
    // to the same case.
    std::mt19937 pick(59);
    // Gives 0 up to bound - 1; raising the bound to at least 1 avoids a remainder by zero.
    const auto below = [&pick](qsizetype bound) { return qsizetype(pick() % quint32(qMax<qsizetype>(bound, 1))); };
    for (int edit = 0; edit < 600; ++edit) {
        SCOPED_TRACE(edit);
        // The added 1 lets the location be the end of the text, so edits there are tried too.
        const qsizetype location = below(string.size() + 1);
        // Lengths are 0 to 5, cut at the end, because the model indexes its characters without a
        // check of its own.
        const TextRange range{location, qMin<qsizetype>(below(6), string.size() - location)};
        const TextAttributes &kind = kinds[edit % 4];
        switch (pick() % 3) {
        case 0:
            text.addAttributes(range, kind);
            for (qsizetype at = range.location; at < range.end(); ++at)
                characters[at].merge(kind);
            break;
        case 1:
            text.setAttributes(range, kind);
            for (qsizetype at = range.location; at < range.end(); ++at)
                characters[at] = kind;
            break;
        default: {
            const QString replacement(below(4), u'r');
            if (string.isEmpty() && replacement.isEmpty())
                break;
            // Has to be read before the model is edited, while the replaced characters are still
            // there. The order of choices is the one of the replacement cases above: first
            // replaced, the one before, the first of the text, or defaults.
            const TextAttributes inherited = range.length > 0 ? characters.at(range.location)
                : range.location > 0                          ? characters.at(range.location - 1)
                : string.isEmpty()                            ? TextAttributes()
                                                              : characters.at(0);
            text.replaceCharacters(range, replacement);
            string.replace(range.location, range.length, replacement);
            characters.remove(range.location, range.length);
            characters.insert(range.location, replacement.size(), inherited);
        }
        }
        // The expected runs are built anew from the characters after each edit, so they hold no
        // trace of earlier edits.
        Runs expected;
        for (qsizetype at = 0; at < characters.size(); ++at) {
            if (!expected.isEmpty() && *expected.last().attributes == characters.at(at))
                ++expected.last().range.length;
            else
                expected.append({{at, 1}, characters.at(at)});
        }
        // Stops at the first difference, since later edits would only repeat it.
        ASSERT_EQ(text.string(), string);
        ASSERT_EQ(text.runs(), expected);
    }
}

// Marking the pieces of a text one by one, as a rich text's markup is read, costs in proportion
// to the text: ten times the text, with ten times the pieces, costs about ten times as much, not
// a hundred. The cost is this thread's CPU, the least of a few rounds of each in turns.
TEST(AttributedStringTest, MarkingPiecesCostsInProportionToTheText)
{
    const QString sentence = QStringLiteral("尊敬的会员，请于 20260101 前充值。");
    const auto markEach = [&sentence](int sentences) {
        AttributedString text(sentence.repeated(sentences), kPlain);
        // The date starts at character 9 of each sentence and has 8 digits, so each call marks one
        // date.
        for (int at = 0; at < sentences; ++at)
            text.addAttributes({at * sentence.size() + 9, 8}, kLink);
        return text;
    };
    // Three dates with plain text before, between and after them make 3 + 4 = 7 runs, which shows
    // that the marks land apart.
    ASSERT_EQ(markEach(3).runs().size(), 7);
    std::chrono::nanoseconds small = std::chrono::nanoseconds::max(), large = small;
    for (int turn = 0; turn < 3; ++turn) {
        // Small and large take turns, so a slow spell of the machine is less likely to fall on one
        // of them alone.
        small = std::min(small, leastCpuOf(3, [&] { markEach(400); }));
        large = std::min(large, leastCpuOf(3, [&] { markEach(4000); }));
    }
    const double ratio = double(large.count()) / double(small.count());
    // Cost in proportion gives about 10 and squared cost about 100, so 25 leaves room for noise
    // and still tells them apart.
    EXPECT_LT(ratio, 25.0) << "ten times the text cost " << ratio << " times as much";
}
