/*
 * Runs markup through CTTextRun and compares the attributed string that results, written out in a
 * short notation. shownWith() builds the base string, lets the run rewrite it in place and passes
 * it to described(), which prints each stretch with its colour, underline and key. Every kind of
 * piece has a colour of its own in markedStyle(), so the colour tells which rule marked a stretch.
 * Ranges in the keys count characters at the time a piece was found; icons shrink later, so such a
 * range need not match the final text.
 */
#include "platform/views/Images.h"
#include "ui/CTTextEmojiUtil.h"
#include "ui/CTTextRun.h"
#include "ui/CTTextStyleModel.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

namespace {

// A style whose colours tell the kinds of piece apart.
std::shared_ptr<CTTextStyleModel> markedStyle(bool underlines)
{
    // The text colour keeps its default. Stretches in it count as plain, so described() prints
    // them without marks.
    auto style = std::make_shared<CTTextStyleModel>();
    style->atColor = QColor(0xaa0001);
    style->subjectColor = QColor(0xaa0002);
    style->keyColor = QColor(0xaa0003);
    style->urlColor = QColor(0xaa0004);
    style->emailColor = QColor(0xaa0005);
    style->phoneColor = QColor(0xaa0006);
    style->urlUnderLine = style->emailUnderLine = style->phoneUnderLine = underlines;
    return style;
}

AttributedString baseString(const QString &markup, const CTTextStyleModel &style)
{
    // The line spacing of 3 is there to be found again: it shows whether rewritten pieces still
    // carry the base attributes.
    return AttributedString(markup, {.font = style.font, .foregroundColor = style.textColor, .lineSpacing = 3});
}

QString colourName(const std::optional<QColor> &colour, const CTTextStyleModel &style)
{
    // A stretch that lost its colour gets a word of its own, so it cannot pass for plain text,
    // whose name is empty.
    if (!colour)
        return QStringLiteral("uncoloured");
    const std::pair<QColor, const char *> names[] = {
        {style.textColor, ""},     {style.atColor, "at"},     {style.subjectColor, "subject"}, {style.keyColor, "key"},
        {style.urlColor, "url"}, {style.emailColor, "email"}, {style.phoneColor, "phone"}};
    for (const auto &[known, name] : names) {
        if (*colour == known)
            return QLatin1String(name);
    }
    // A colour that belongs to no field is printed as its hex name, which makes the comparison
    // fail with the value in view.
    return colour->name();
}

// The text as shown: plain stretches as they stand, marked ones as
// «text|colour|u|key» with the colour named after the style's field.
QString described(const AttributedString &text, const CTTextStyleModel &style)
{
    QString out;
    for (const AttributedString::Run &run : text.runs()) {
        const QString shown = text.string().mid(run.range.location, run.range.length);
        QStringList marks;
        if (const QString colour = colourName(run.attributes->foregroundColor, style); !colour.isEmpty())
            marks << colour;
        // An underline that was never set counts the same as one set to false.
        if (run.attributes->underline.value_or(false))
            marks << QStringLiteral("u");
        if (run.attributes->key)
            marks << *run.attributes->key;
        // Both places are filled in one call, so a "%1" or "%2" within the shown text is not
        // replaced in turn, as it would be with chained arg() calls.
        out += marks.isEmpty() ? shown : QStringLiteral("«%1|%2»").arg(shown, marks.join(u'|'));
    }
    return out;
}

QString shownWith(const QString &markup, const std::shared_ptr<CTTextStyleModel> &style)
{
    AttributedString text = baseString(markup, *style);
    CTTextRun run;
    // The style has to be set before the run, which takes its colours and underline flags from it.
    run.setStyleModel(style);
    run.runsWithAttString(text);
    return described(text, *style);
}

}  // namespace

// In a key the first sign or letter gives the kind, then comes the data from the markup, then
// {{start, length}} of the shown piece. For "#{a:b}" the label stops at the first colon and is
// shown as #a#, three characters from 0, while the key keeps the whole a:b, giving "#a:b{{0, 3}}".
TEST(RichTextMarkupTest, EachConstructBecomesItsShownTextWithColourAndKey)
{
    // An emoji key holds the picture's name, then the place and length of the text it replaced.
    // "[微笑][大笑]" gives (0,4) and (1,4): the first name has already shrunk to one character when
    // the second is replaced, so that one starts at 1 and not at 4.
    struct Case {
        const char *markup;
        const char *shown;
    };
    const Case cases[] = {
        // Clickable phrases, topics and mentions in braces; the label ends at the first ":".
        {"余额不足,${请前往充值}", "余额不足,«请前往充值|key|u|$请前往充值{{5, 5}}»"},
        {"#{a:b}", "«#a#|subject|#a:b{{0, 3}}»"},
        {"#{a}", "«#a#|subject|#a{{0, 3}}»"},
        {"@{a:b}", "«@a|at|@a:b{{0, 2}}»"},
        {"${a:b:c} after", "«a|key|u|$a:b:c{{0, 1}}» after"},
        {"x${}y", "xy"},
        {"#{}", "«##|subject|#{{0, 2}}»"},
        {"@{}", "«@|at|@{{0, 1}}»"},
        // Word tags, compared in lower case only.
        {"<at>abc</at> hi", "«@abc|at|@abc{{0, 4}}» hi"},
        {"<subject>x</subject>", "«#x#|subject|#x{{0, 3}}»"},
        {"<key>x</key>", "«x|key|$x{{0, 1}}»"},
        {"x<key></key>y", "xy"},
        {"<AT>x</AT> <Key>y</Key>", "<AT>x</AT> <Key>y</Key>"},
        // Later pieces land on their characters after earlier ones shrank.
        {"<at>a</at><at>b</at>", "«@a|at|@a{{0, 2}}»«@b|at|@b{{2, 2}}»"},
        {"<subject>t</subject>, ${go:1} @{me}", "«#t#|subject|#t{{0, 3}}», «go|key|u|$go:1{{5, 2}}» «@me|at|@me{{8, 3}}»"},
        {"${ab}[微笑]", "«ab|key|u|$ab{{0, 2}}»« |F:emoji_smile(2,4)»"},
        // Tags: their icon takes the place of the placeholder, the key covers the text after it.
        {"<tag type='image' value='42'>photo</tag>", "« |url|F:photo(0,7)»«photo|url|T42{{0, 12}}»"},
        {"see <tag type='video' value='v1'>clip</tag>", "see « |url|F:video(4,7)»«clip|url|Tv1{{4, 11}}»"},
        {"<tag type='audio' value='1'>x</tag>", "<tag type='audio' value='1'>x</tag>"},
        {"<tag type='Image' value='1'>x</tag>", "<tag type='Image' value='1'>x</tag>"},
        // Anchors are never underlined; bare URLs and anchors in capitals keep their text.
        {"<a href='http://www.example.com/p?q=1'>go</a>",
         "« |url|F:hyperlink(0,7)»«go|url|Hhttp://www.example.com/p?q=1{{0, 9}}»"},
        {"see http://www.example.com/p?q=1 now",
         "see «http://www.example.com/p?q=1|url|u|Uhttp://www.example.com/p?q=1{{4, 28}}» now"},
        {"<A href='http://x.com'>go</A>", "«<A href='http://x.com'>go</A>|url|u|U<A href='http://x.com'>go</A>{{0, 29}}»"},
        // Phone numbers, but not inside pieces found before them nor touching them.
        {"call 13812345678", "call «13812345678|phone|u|P13812345678{{5, 11}}»"},
        {"12345678 or 1234567 not 123456",
         "«12345678|phone|u|P12345678{{0, 8}}» or «1234567|phone|u|P1234567{{12, 7}}» not 123456"},
        {"010-12345678", "«010-12345678|phone|u|P010-12345678{{0, 12}}»"},
        {"http://x.com/13812345678", "«http://x.com/13812345678|url|u|Uhttp://x.com/13812345678{{0, 24}}»"},
        {"13812345678@qq.com", "«13812345678@qq.com|email|u|E13812345678@qq.com{{0, 18}}»"},
        {"a@b.cn13812345678", "«a@b.cn|email|u|Ea@b.cn{{0, 6}}»13812345678"},
        {"<tag type='link' value='u'>t</tag> 13812345678",
         "« |url|F:hyperlink(0,7)»«t|url|Tu{{0, 8}}» «13812345678|phone|u|P13812345678{{9, 11}}»"},
        // E-mail addresses, inside URLs too.
        {"mail a.b@example.com", "mail «a.b@example.com|email|u|Ea.b@example.com{{5, 15}}»"},
        {"http://x.com/?to=a@example.com",
         "«http://x.com/?to=|url|u|Uhttp://x.com/?to=a@example.com{{0, 30}}»«a@example.com|email|u|Ea@example.com{{17, 13}}»"},
        // Nothing spans a line break of any kind.
        {"<at>a\nb</at>", "<at>a\nb</at>"},
        {"${a\r\nb}", "${a\r\nb}"},
        {"<subject>a\u2028b</subject>", "<subject>a\u2028b</subject>"},
        {"<tag type='link' value='1'>a\nb</tag>", "<tag type='link' value='1'>a\nb</tag>"},
        {"<a href='http://x.com'>a\nb</a>", "<a href='«http://x.com|url|u|Uhttp://x.com{{9, 12}}»'>a\nb</a>"},
        // Emoji names in the map become places; others stay as written.
        {"hi[微笑]!", "hi« |F:emoji_smile(2,4)»!"},
        {"[微笑][大笑]", "« |F:emoji_smile(0,4)»« |F:emoji_laugh(1,4)»"},
        {"[nosuch] [LINKA]", "[nosuch] [LINKA]"},
    };
    // All three underline flags are on, yet mentions, topics, <key> words, tags and anchors come
    // out without a u. The flags reach bare URLs, addresses and phone numbers; a phrase in ${} is
    // underlined regardless.
    const auto style = markedStyle(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        // The table holds UTF-8 bytes, so both sides go through fromUtf8 before characters are
        // counted or compared.
        EXPECT_EQ(shownWith(QString::fromUtf8(c.markup), style), QString::fromUtf8(c.shown));
    }
}

TEST(RichTextMarkupTest, WithoutTheUnderlineFlagsOnlyClickablePhrasesAreUnderlined)
{
    // The style has its underline flags off, so the u after k comes from the phrase itself. The
    // ranges follow from the shown text: 12 characters and a space put the address at 13, its 6
    // and a space put the number at 20, and 11 more with a space put k at 32.
    EXPECT_EQ(shownWith(QStringLiteral("http://x.com b@x.cn 13812345678 ${k}"), markedStyle(false)),
              QStringLiteral("«http://x.com|url|Uhttp://x.com{{0, 12}}» «b@x.cn|email|Eb@x.cn{{13, 6}}» "
                             "«13812345678|phone|P13812345678{{20, 11}}» «k|key|u|$k{{32, 1}}»"));
}

TEST(RichTextMarkupTest, WithoutAnEmojiMapPlaceholdersAndNamesStayText)
{
    const auto style = markedStyle(true);
    AttributedString text = baseString(QString::fromUtf8("<tag type='link' value='u'>t</tag>[微笑]"), *style);
    // The steps share this list: pieces already found are kept in it, which lets the phone step
    // pass over digits that belong to one of them.
    QList<TextRange> found;
    CTTextRun run;
    CTTextRun::runsTagWithAttString(text, found, *style);
    CTTextRun::runsURLWithAttString(text, found, *style);
    CTTextRun::runsEmailWithAttString(text, found, *style);
    CTTextRun::runsPhoneWithAttString(text, found, *style);
    // The steps are called one by one so that this last one can be given an empty emoji map.
    // Without the map "[linka]" is not turned into an icon, so the key's range {{0, 8}} covers
    // exactly the text as shown: seven characters of placeholder and the t.
    CTTextRun::runsOtherWithAttString(text, found, *style, {}, run);
    EXPECT_EQ(described(text, *style), QString::fromUtf8("«[linka]t|url|Tu{{0, 8}}»[微笑]"));
}

TEST(RichTextMarkupTest, TagUrlAndEmailPiecesAreRecordedAfreshOnEachRun)
{
    const auto style = markedStyle(false);
    CTTextRun run;
    run.setStyleModel(style);
    AttributedString text =
        baseString(QStringLiteral("<tag type='link' value='u'>t</tag> http://x.com a@b.cn 13812345678"), *style);
    run.runsWithAttString(text);
    // The three ranges are "[linka]t" at 0, the URL at 9 and the address at 22. The phone number
    // is marked in the text but not entered here.
    EXPECT_EQ(run.regularResult(), (QList<TextRange>{{0, 8}, {9, 12}, {22, 6}}));

    // The same run object is used again on text with nothing but a number. The list must come back
    // empty; ranges kept from the first text would point past the end of this one.
    AttributedString other = baseString(QStringLiteral("13812345678"), *style);
    run.runsWithAttString(other);
    EXPECT_TRUE(run.regularResult().isEmpty());
}

TEST(RichTextMarkupTest, ShownPiecesKeepTheBaseFontAndParagraph)
{
    const auto style = markedStyle(false);
    AttributedString text = baseString(QString::fromUtf8("a<at>b</at>[微笑]"), *style);
    CTTextRun run;
    run.setStyleModel(style);
    run.runsWithAttString(text);
    // The mention lost its tags and gained an @, and the emoji name became one space, leaving four
    // characters. The loop covers that space too, since a place without the base font or spacing
    // could upset its line.
    ASSERT_EQ(text.string(), QStringLiteral("a@b "));
    for (qsizetype i = 0; i < text.length(); ++i) {
        const TextAttributes attributes = text.attributesAt(i);
        EXPECT_EQ(attributes.font, style->font) << i;
        EXPECT_EQ(attributes.lineSpacing, 3) << i;
    }
}

TEST(RichTextMarkupTest, EmojiPlacesKeepTheFontsHeightAndTheIconOrFaceWidth)
{
    auto style = markedStyle(false);
    // The font goes into the style before the base string is built, because baseString() takes it
    // from there.
    style->font = Font::system(20);
    // The four numbers all differ, so a mix-up of icon and face or of width and height would show.
    // Only the widths, 11 and 31, are expected below; the height comes from the font.
    style->tagImgSize = QSizeF(11, 12);
    style->faceSize = QSizeF(31, 32);
    // A placeholder typed straight into the markup is treated like one made from a tag and gets
    // the icon's width, not the face's.
    AttributedString text = baseString(QString::fromUtf8("[linkv][微笑]"), *style);
    CTTextRun run;
    run.setStyleModel(style);
    run.runsWithAttString(text);

    const QFontMetricsF metrics(style->font);
    ASSERT_EQ(text.string(), QStringLiteral("  "));
    // The descent is handed over negative, so the sign has to be turned when it is compared with
    // the font metrics.
    EXPECT_EQ(text.attributesAt(0).inlineObject, (InlineObject{metrics.ascent(), -metrics.descent(), 11}));
    EXPECT_EQ(text.attributesAt(1).inlineObject, (InlineObject{metrics.ascent(), -metrics.descent(), 31}));
}

TEST(RichTextMarkupTest, TheEmojiMapNamesItsPicturesAndIsSharedByTheProcess)
{
    CTTextEmojiUtil *util = CTTextEmojiUtil::shareInstance();
    EXPECT_EQ(util, CTTextEmojiUtil::shareInstance());
    const QMap<QString, QString> &emojis = util->emojis();
    EXPECT_EQ(emojis.value(QStringLiteral("[linka]")), QStringLiteral("hyperlink"));
    EXPECT_EQ(emojis.value(QStringLiteral("[linkp]")), QStringLiteral("photo"));
    EXPECT_EQ(emojis.value(QStringLiteral("[linkv]")), QStringLiteral("video"));
    // The three link icons above are not the whole map; it must hold emoji names as well.
    EXPECT_GT(emojis.size(), 3);
    for (auto entry = emojis.cbegin(); entry != emojis.cend(); ++entry) {
        SCOPED_TRACE(entry.key().toStdString());
        // Each name in the map has to lead to a picture that loads, otherwise its text would be
        // replaced by a place with nothing to draw.
        EXPECT_FALSE(Images::named(entry.value()).isNull());
    }
    // A new CTTextRun starts with the same map without any setting up, which is why the other
    // tests give it just a style.
    EXPECT_EQ(CTTextRun().emojis(), emojis);
}
