#include "platform/views/Font.h"
#include "platform/views/TextLayout.h"
#include "tests/platform/views/ThreadCpu.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

QFont textFont() { return Font::system(15); }

TextLayout::Options charactersIn(qreal width)
{
    TextLayout::Options options;
    options.font = textFont();
    options.width = width;
    return options;
}

// How many of `text`'s first characters the layout put on each line.
QList<qsizetype> lineLengths(const TextLayout &layout)
{
    QList<qsizetype> lengths;
    for (const TextLayout::Line &line : layout.lines())
        lengths.append(line.range.length);
    return lengths;
}

QImage drawn(const TextLayout &layout, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(painter, QPointF(0, 0));
    return image;
}

// The lengths of the lines that Qt makes of `text` by itself.
QList<qsizetype> qtLineLengths(QString text, QTextOption::WrapMode wrap, qreal width)
{
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout qt(text, textFont());
    QTextOption option;
    option.setWrapMode(wrap);
    qt.setTextOption(option);
    QList<qsizetype> lengths;
    qt.beginLayout();
    for (QTextLine line = qt.createLine(); line.isValid(); line = qt.createLine()) {
        line.setLineWidth(width);
        lengths.append(line.textLength());
    }
    qt.endLayout();
    return lengths;
}

bool anyPixel(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &match)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (match(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

}  // namespace

TEST(TextLayoutTest, LinesBreakBetweenAnyTwoCharactersAtAFixedPitch)
{
    const QString text = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子");
    const TextLayout whole(AttributedString(text), charactersIn(TextLayout::kUnlimited));
    ASSERT_EQ(whole.lines().size(), 1);
    // Room for exactly seven characters.
    const qreal width = whole.xOf(7) + 0.5;

    TextLayout::Options options = charactersIn(width);
    options.linePitch = 30;
    const TextLayout layout(AttributedString(text), options);
    EXPECT_EQ(lineLengths(layout), (QList<qsizetype>{7, 7, 7}));
    const qreal descent = QFontMetricsF(textFont()).descent();
    for (qsizetype k = 0; k < layout.lines().size(); ++k) {
        const TextLayout::Line &line = layout.lines().at(k);
        EXPECT_EQ(line.band.top(), 30 * k);
        EXPECT_EQ(line.band.height(), 30);
        EXPECT_NEAR(line.baseline, 30 * (k + 1) - descent, 0.001) << "glyphs sit at the bottom of the band";
    }
    EXPECT_EQ(layout.height(), 90);
    EXPECT_FALSE(layout.isTruncated());

    options.maximumLines = 2;
    const TextLayout limited(AttributedString(text), options);
    EXPECT_EQ(limited.lines().size(), 2);
    EXPECT_TRUE(limited.isTruncated());
    EXPECT_EQ(limited.height(), 60);

    options.linePitch = 0;
    options.lineSpacing = 5;
    const TextLayout spaced(AttributedString(text), options);
    EXPECT_NEAR(spaced.height(), 2 * (QFontMetricsF(textFont()).height() + 5), 0.001);
    AttributedString ownSpacing(text, {.lineSpacing = 9});
    EXPECT_EQ(TextLayout(ownSpacing, options).lineSpacing(), 9) << "the text's own spacing wins";

    const AttributedString words(QStringLiteral("abcdef ghijkl"));
    TextLayout::Options wrapping = charactersIn(TextLayout(words, charactersIn(500)).xOf(9) + 0.5);
    EXPECT_EQ(TextLayout(words, wrapping).lines().first().range.length, 9) << "a word is broken";
    wrapping.wrap = TextLayout::Wrap::Words;
    EXPECT_EQ(TextLayout(words, wrapping).lines().first().range.length, 7) << "a word is kept whole";

    EXPECT_EQ(lineLengths(TextLayout(AttributedString(QStringLiteral("ab\ncd")), charactersIn(500))),
              (QList<qsizetype>{3, 2}))
        << "a line break ends its line";
}

TEST(TextLayoutTest, ARangeOverTwoLinesHasARectangleOnEachAndBothAreHit)
{
    AttributedString text(QStringLiteral("abcdefghijklmn"));
    text.addAttributes({5, 4}, {.key = QStringLiteral("link")});
    const qreal lineEnd = TextLayout(text, charactersIn(TextLayout::kUnlimited)).xOf(7);
    const TextLayout layout(text, charactersIn(lineEnd + 0.5));
    ASSERT_EQ(lineLengths(layout), (QList<qsizetype>{7, 7}));

    const QList<QRectF> rects = layout.rectsOf({5, 4});
    ASSERT_EQ(rects.size(), 2);
    EXPECT_NEAR(rects.at(0).left(), layout.xOf(5), 0.001);
    EXPECT_NEAR(rects.at(0).right(), lineEnd, 0.001);
    EXPECT_EQ(rects.at(1).left(), 0);
    EXPECT_EQ(rects.at(0).top(), layout.lines().at(0).band.top());
    EXPECT_EQ(rects.at(1).top(), layout.lines().at(1).band.top());

    for (const QRectF &rect : rects) {
        const TextLayout::Run *run = layout.runAt(rect.center());
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->attributes->key, QStringLiteral("link"));
        EXPECT_EQ(run->rect, rect);
    }
    const TextLayout::Run *before = layout.runAt(QPointF(1, rects.at(0).center().y()));
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->attributes->key.has_value());
    EXPECT_EQ(layout.runAt(QPointF(1, layout.height() + 5)), nullptr) << "below the text";
}

TEST(TextLayoutTest, InlineObjectsKeepTheirWidthAndAreDrawnInPlace)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QFontMetricsF metrics(textFont());
    AttributedString text(QStringLiteral("a b"));
    text.addAttributes({1, 1}, {.inlineObject = InlineObject{metrics.ascent(), 0, 25, red}});
    text.addAttributes({2, 1}, {.kerning = 4});
    const TextLayout layout(text, charactersIn(TextLayout::kUnlimited));

    EXPECT_NEAR(layout.xOf(2) - layout.xOf(1), 25, 0.05);
    const qreal plainB = TextLayout(AttributedString(QStringLiteral("b")), charactersIn(300)).usedWidth();
    EXPECT_NEAR(layout.xOf(3) - layout.xOf(2), plainB + 4, 0.05) << "kerning comes after each character";

    const QImage image = drawn(layout, QSize(80, 30));
    const qreal baseline = layout.lines().first().baseline;
    const QColor inside = image.pixelColor(int(layout.xOf(1) + 12), int(baseline - metrics.ascent() / 2));
    EXPECT_EQ(inside, QColor(Qt::red));
    const QColor beside = image.pixelColor(int(layout.xOf(2) + plainB + 8), int(baseline - 2));
    EXPECT_EQ(beside, QColor(Qt::white));
}

TEST(TextLayoutTest, ColoursUnderlinesAndLineLimitsShowInTheDrawing)
{
    AttributedString text(QStringLiteral("红红红\n蓝蓝蓝"));
    text.addAttributes({0, 3}, {.foregroundColor = QColor(Qt::red), .underline = true});
    TextLayout::Options options = charactersIn(200);
    options.color = Qt::blue;
    const TextLayout layout(text, options);
    ASSERT_EQ(layout.lines().size(), 2);
    const auto reddish = [](const QColor &c) { return c.red() > 150 && c.blue() < 100 && c.green() < 100; };
    const auto bluish = [](const QColor &c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    const QRect first = layout.lines().at(0).band.toAlignedRect();
    const QRect second = layout.lines().at(1).band.toAlignedRect();

    const QImage both = drawn(layout, QSize(200, 60));
    EXPECT_TRUE(anyPixel(both, first, reddish));
    EXPECT_FALSE(anyPixel(both, first, bluish));
    EXPECT_TRUE(anyPixel(both, second, bluish)) << "characters without a colour take the default";

    QImage one(QSize(200, 60), QImage::Format_ARGB32);
    one.fill(Qt::white);
    QPainter painter(&one);
    layout.draw(painter, QPointF(0, 0), 1);
    painter.end();
    EXPECT_FALSE(anyPixel(one, second, bluish)) << "only the first line is drawn";

    // The underline runs below the baseline across the whole red run.
    const int underlineY = int(layout.lines().at(0).baseline) + 1;
    const QRect below(int(layout.xOf(0)) + 1, underlineY, int(layout.xOf(3) - layout.xOf(0)) - 2, 3);
    int redColumns = 0;
    for (int x = below.left(); x <= below.right(); ++x) {
        if (anyPixel(both, QRect(x, below.top(), 1, below.height()), reddish))
            ++redColumns;
    }
    EXPECT_EQ(redColumns, below.width());
}

TEST(TextLayoutTest, ALineTakesTheHeightOfItsTallestFontUnlessThePitchIsFixed)
{
    AttributedString text(QStringLiteral("small BIG"));
    text.addAttributes({6, 3}, {.font = Font::system(30)});
    TextLayout::Options options = charactersIn(TextLayout::kUnlimited);
    const TextLayout natural(text, options);
    EXPECT_NEAR(natural.height(), QFontMetricsF(Font::system(30)).height(), 0.001);
    options.linePitch = 20;
    EXPECT_EQ(TextLayout(text, options).height(), 20);
    options.linePitch = 0;
    options.fontScale = 0.5;
    EXPECT_NEAR(TextLayout(text, options).height(), QFontMetricsF(Font::system(15)).height(), 0.001)
        << "a scale shrinks every font";
}

// Objects of two pictures among plain text over many lines: every run lies on
// its line where the line's own characters put it, and the runs of each line
// cover its characters in order.
TEST(TextLayoutTest, RunsOverManyLinesOfObjectsSitWhereTheirCharactersAre)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue = red;
    blue.fill(Qt::blue);
    const QFontMetricsF metrics(textFont());
    AttributedString text;
    for (int i = 0; i < 300; ++i) {
        const bool plain = i % 7 == 3;
        text.append(plain ? QStringLiteral("ab") : QStringLiteral("\u25A1"),
                    plain ? TextAttributes{}
                          : TextAttributes{.inlineObject = InlineObject{metrics.ascent(), 0, 18, i % 2 ? red : blue}});
    }
    const TextLayout layout(text, charactersIn(100));
    ASSERT_GT(layout.lines().size(), 20);

    qsizetype next = 0;
    for (const TextLayout::Run &run : layout.runs()) {
        EXPECT_EQ(run.range.location, next);
        next = run.range.end();
        const TextLayout::Line &line = layout.lines().at(run.line);
        EXPECT_GE(run.range.location, line.range.location);
        EXPECT_LE(run.range.end(), line.range.end());
        const QList<QRectF> rects = layout.rectsOf(run.range);
        ASSERT_EQ(rects.size(), 1);
        EXPECT_EQ(run.rect, rects.first()) << "run at " << run.range.location;
        EXPECT_EQ(run.baseline, line.baseline);
    }
    EXPECT_EQ(next, text.length());
}

// The direction is the text's first strong character's, left to right when it has none.
TEST(TextLayoutTest, ATextRunsInTheDirectionOfItsFirstLetter)
{
    struct Case {
        QString text;
        bool rightToLeft;
    };
    const QList<Case> cases{{QStringLiteral("12345"), false},
                            {QStringLiteral("abc"), false},
                            {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), true},
                            {QStringLiteral("12 \u05E9\u05DC\u05D5\u05DD"), true},
                            {QStringLiteral("12 abc \u05E9\u05DC"), false}};
    for (const Case &c : cases) {
        const TextLayout layout(AttributedString(c.text), charactersIn(300));
        const qsizetype last = c.text.size() - 1;
        EXPECT_EQ(layout.xOf(last) < layout.xOf(0), c.rightToLeft) << qPrintable(c.text);
    }
}

TEST(TextLayoutTest, AHeightLimitStopsTheLayoutAfterTheLinesItHolds)
{
    const QString text(2000, QChar(u'一'));
    TextLayout::Options options = charactersIn(100);
    const qreal pitch = TextLayout(AttributedString(text.left(1)), options).height();
    options.maximumHeight = pitch * 3 + 1;
    const quint64 before = TextLayout::linesLaidOut();
    const TextLayout layout(AttributedString(text), options);
    EXPECT_EQ(layout.lines().size(), 3);
    EXPECT_TRUE(layout.isTruncated());
    EXPECT_LE(TextLayout::linesLaidOut() - before, 4u) << "the line after the last that fits is the last laid out";

    options.maximumHeight = 1;
    EXPECT_EQ(TextLayout(AttributedString(text), options).lines().size(), 1) << "the first line always";
    options.maximumHeight = TextLayout::kUnlimited;
    EXPECT_FALSE(TextLayout(AttributedString(text.left(5)), options).isTruncated());
}

// Words longer than a line, among short ones, wrap as Qt wraps them by itself.
TEST(TextLayoutTest, WordsLongerThanALineAreCutWhereQtCutsThem)
{
    const QString text = QStringLiteral("ab cd ") + QString(700, QChar(u'x')) + QStringLiteral(" ef gh ")
        + QString(300, QChar(u'y')) + QStringLiteral("z ij");
    TextLayout::Options options = charactersIn(97);
    options.wrap = TextLayout::Wrap::Words;
    const TextLayout layout{AttributedString(text), options};
    const QList<qsizetype> expected = qtLineLengths(text, QTextOption::WrapAtWordBoundaryOrAnywhere, 97);
    ASSERT_GT(expected.size(), 20);
    EXPECT_EQ(lineLengths(layout), expected);
}

// Texts many times longer than what Qt is given at once break into the lines that Qt makes of
// the whole text, each line's characters where Qt puts them.
TEST(TextLayoutTest, ALongTextBreaksIntoTheLinesQtMakesOfTheWholeOfIt)
{
    QString words;
    for (int i = 0; words.size() < 40000; ++i)
        words += QString(1 + i * 7 % 13, QChar(u'a' + i % 26)) + (i % 97 == 5 ? u'\n' : u' ');
    words.insert(20000, QString(700, QChar(u'x')));
    words.insert(30000, QString(3000, QChar(u' ')));
    QString han;
    for (int i = 0; han.size() < 40000; ++i)
        han += i % 11 == 10 ? QStringLiteral("，") : QString(QChar(char16_t(u'一' + i % 500)));
    struct Case {
        const char *name;
        QString text;
        TextLayout::Wrap wrap;
        QTextOption::WrapMode qtWrap;
    };
    const QList<Case> cases{
        {"words", words, TextLayout::Wrap::Words, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"words anywhere", words, TextLayout::Wrap::Characters, QTextOption::WrapAnywhere},
        {"han", han, TextLayout::Wrap::Words, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    constexpr qreal width = 143;
    for (const Case &c : cases) {
        TextLayout::Options options = charactersIn(width);
        options.wrap = c.wrap;
        const TextLayout layout(AttributedString(c.text), options);
        const QList<qsizetype> expected = qtLineLengths(c.text, c.qtWrap, width);
        ASSERT_GT(expected.size(), 300) << c.name;
        ASSERT_EQ(lineLengths(layout), expected) << c.name;
        for (qsizetype index = 0; index < layout.lines().size(); index += 7) {
            const TextRange line = layout.lines().at(index).range;
            const qsizetype middle = line.location + line.length / 2;
            const TextLayout alone(AttributedString(c.text.mid(line.location, line.length)), options);
            EXPECT_NEAR(layout.xOf(middle), alone.xOf(middle - line.location), 0.01) << c.name << " line " << index;
        }
    }
}

// Qt splits a long text into stretches that may part the halves of a pair: a text of pairs
// breaks into the lines that Qt makes of the text from each line's start.
TEST(TextLayoutTest, ALongTextOfSurrogatePairsBreaksAsQtBreaksItFromEachLinesStart)
{
    QString faces;
    for (int i = 0; faces.size() < 40000; ++i)
        faces += i % 5 ? QStringLiteral("\U0001F600") : QStringLiteral("b");
    constexpr qreal width = 143;
    const TextLayout layout(AttributedString(faces), charactersIn(width));
    ASSERT_GT(layout.lines().size(), 300);
    qsizetype next = 0;
    for (const TextLayout::Line &line : layout.lines()) {
        ASSERT_EQ(line.range.location, next);
        next = line.range.end();
        EXPECT_FALSE(faces.at(line.range.location).isLowSurrogate()) << "line at " << line.range.location;
        EXPECT_EQ(line.range.length, qtLineLengths(faces.mid(line.range.location, 200), QTextOption::WrapAnywhere, width)
                                         .first())
            << "line at " << line.range.location;
    }
    EXPECT_EQ(next, faces.size());
}

// Faces are neutral: after a Latin letter in a right-to-left text they take the text's direction
// unless a letter follows them in what Qt is given, and half a pair at the end of a stretch
// given to Qt counts as a left-to-right letter. The two heads start the pairs on an even and an
// odd place, so that a pair straddles where a stretch would end either way.
TEST(TextLayoutTest, FacesInARightToLeftTextRunRightToLeftOnEveryLine)
{
    for (const QString &head : {QStringLiteral("\u05D0a"), QStringLiteral("\u05D0ab")}) {
        QString text = head;
        while (text.size() < 20000)
            text += QStringLiteral("\U0001F600");
        const TextLayout layout(AttributedString(text), charactersIn(143));
        ASSERT_GT(layout.lines().size(), 300);
        qsizetype leftToRight = 0;
        for (const TextLayout::Line &line : layout.lines().mid(1, layout.lines().size() - 2)) {
            ASSERT_GE(line.range.length, 4);
            if (layout.xOf(line.range.location + 2) > layout.xOf(line.range.location))
                ++leftToRight;
        }
        EXPECT_EQ(leftToRight, 0) << "faces from " << head.size();
    }
}

// The height bound holds the lines' bands less the spacing above the first line, as a label
// sized to the lines measures them: a bound of exactly that holds every one of them.
TEST(TextLayoutTest, AHeightBoundOfTheLinesLessTheFirstSpacingHoldsThemAll)
{
    const AttributedString text(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    for (const qreal spacing : {0.0, 3.0, 10.0}) {
        SCOPED_TRACE(spacing);
        TextLayout::Options options = charactersIn(200);
        options.lineSpacing = spacing;
        const TextLayout whole(text, options);
        ASSERT_EQ(whole.lines().size(), 5);
        const qreal threeLines = whole.lines().at(2).band.bottom() - spacing;
        options.maximumHeight = threeLines;
        const TextLayout bounded(text, options);
        EXPECT_EQ(bounded.lines().size(), 3);
        EXPECT_TRUE(bounded.isTruncated());
        options.maximumHeight = threeLines - 1;
        EXPECT_EQ(TextLayout(text, options).lines().size(), 2);
    }
}

namespace {

// Lays `text` out on a thread of its own and gives its line lengths, or nothing when the
// layout does not end within a generous deadline.
std::optional<QList<qsizetype>> lineLengthsWithin(const AttributedString &text, const TextLayout::Options &options)
{
    auto result = std::make_shared<std::promise<QList<qsizetype>>>();
    std::future<QList<qsizetype>> lengths = result->get_future();
    std::thread([result, text, options] { result->set_value(lineLengths(TextLayout(text, options))); }).detach();
    if (lengths.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        return std::nullopt;
    return lengths.get();
}

}  // namespace

// A line longer than the stretch of text that Qt is given at first is laid out whole, however
// many times longer it is.
TEST(TextLayoutTest, ALineLongerThanAnyStretchGivenToQtIsLaidOutWhole)
{
    const QString line(70000, QChar(u'a'));
    struct Case {
        const char *name;
        TextLayout::Wrap wrap;
        qreal width;
    };
    const Case cases[] = {{"unwrapped in a bounded width", TextLayout::Wrap::None, 143},
                          {"in an unlimited width", TextLayout::Wrap::Characters, TextLayout::kUnlimited},
                          {"words in an unlimited width", TextLayout::Wrap::Words, TextLayout::kUnlimited}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout::Options options = charactersIn(c.width);
        options.wrap = c.wrap;
        const std::optional<QList<qsizetype>> lengths =
            lineLengthsWithin(AttributedString(QStringLiteral("ab\n") + line + QStringLiteral("\ncd")), options);
        ASSERT_TRUE(lengths) << "the layout did not end";
        EXPECT_EQ(*lengths, (QList<qsizetype>{3, line.size() + 1, 2}));
    }
}

namespace {

// The least CPU this thread spent laying out `text` in `rounds` layouts.
std::chrono::nanoseconds leastCpuToLayOut(const AttributedString &text, const TextLayout::Options &options, int rounds)
{
    return leastCpuOf(rounds, [&] { const TextLayout layout{text, options}; });
}

}  // namespace

// A line inside a word too long for any line is cut where it fills: Qt, left to look for the
// word's end from each line, makes the same lines at several times the cost of short words of
// the same length. The cost is this thread's CPU, the least of a few rounds of each in turns.
TEST(TextLayoutTest, AWordOfManyLinesCostsWhatShortWordsOfItsLengthCost)
{
    const QString word(40000, QChar(u'x'));
    QString words;
    while (words.size() < word.size())
        words += QStringLiteral("xxxxxxxxxx ");
    words.truncate(word.size());
    TextLayout::Options options = charactersIn(260);
    options.wrap = TextLayout::Wrap::Words;
    std::chrono::nanoseconds wordCost = std::chrono::nanoseconds::max(), wordsCost = wordCost;
    for (int turn = 0; turn < 3; ++turn) {
        wordCost = std::min(wordCost, leastCpuToLayOut(AttributedString(word), options, 3));
        wordsCost = std::min(wordsCost, leastCpuToLayOut(AttributedString(words), options, 3));
    }
    const double ratio = double(wordCost.count()) / double(wordsCost.count());
    EXPECT_LT(ratio, 2.0) << "the long word cost " << ratio << " times what the short words cost";
}

// A stretch laid out from a line's start in a text of many runs costs what the same stretch
// costs as a text of its own: only the runs it gives Qt are formatted, and only its characters
// made ready. The cost is this thread's CPU, the least of a few rounds of each in turns.
TEST(TextLayoutTest, AStretchOfATextOfManyRunsCostsWhatItCostsAlone)
{
    const TextAttributes marked{.foregroundColor = QColor(Qt::blue), .key = QStringLiteral("P")};
    AttributedString text;
    while (text.length() < 400000) {
        text.append(QStringLiteral("尊敬的会员，请于 "), TextAttributes());
        text.append(QStringLiteral("20260101"), marked);
        text.append(QStringLiteral(" 前充值。\n"), TextAttributes());
    }
    TextLayout::Options options = charactersIn(260);
    options.maximumLength = 2000;
    TextLayout::Options late = options;
    late.startAt = text.string().indexOf(u'\n', text.length() * 3 / 4) + 1;  // where a line starts
    const AttributedString alone = text.attributedSubstring({late.startAt, 6000});
    ASSERT_EQ(TextLayout(alone, options).lines().size(), TextLayout(text, late).lines().size());

    std::chrono::nanoseconds lateCost = std::chrono::nanoseconds::max(), aloneCost = lateCost;
    for (int turn = 0; turn < 3; ++turn) {
        lateCost = std::min(lateCost, leastCpuToLayOut(text, late, 3));
        aloneCost = std::min(aloneCost, leastCpuToLayOut(alone, options, 3));
    }
    const double ratio = double(lateCost.count()) / double(aloneCost.count());
    EXPECT_LT(ratio, 2.0) << "the stretch cost " << ratio << " times what it costs alone";
}
