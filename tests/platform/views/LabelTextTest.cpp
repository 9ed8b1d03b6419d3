/*
 * Renders labels and buttons off screen and judges them by the pixels they draw, the sizes they
 * report and the amount of text layout they cause. Expected values come from laying the same text
 * out directly with TextLayout or cutting it with TextFitting, so a widget is checked against the
 * engine beneath it or against a second widget set up alike. The layout-cost tests read running
 * counters on TextLayout before and after a paint, so what runs between the two readings decides
 * the result. Colour serves as a probe: text is made red so that its pixels can be told from the
 * rest.
 */
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TextFitting.h"
#include "platform/views/TextLayout.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Grabbing the widget paints it at its present size without a window being shown. The scan stops
// at the first match, so one pixel is enough for true, and an empty image gives false.
bool showsColour(QWidget &widget, const std::function<bool(const QColor &)> &match)
{
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

// The green and blue limits keep out pale edge pixels as well as black text. Pure red half blended
// into white is about (255, 128, 128) and does not count, while (255, 0, 0) does.
bool reddish(const QColor &c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }

// With wrapping off the result is the natural width of the text however long it is, which the
// tests compare with a widget's width. The scale goes in as the layout's font scale, so the font
// itself stays as it was.
qreal oneLineWidth(const AttributedString &text, const QFont &font, qreal scale = 1)
{
    TextLayout::Options options;
    options.font = font;
    options.wrap = TextLayout::Wrap::None;
    options.fontScale = scale;
    return TextLayout(text, options).usedWidth();
}

// Twenty ideographs with no spaces, long enough to overflow a 200 wide widget at the font sizes
// used here.
const QString kLong = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");

}  // namespace

TEST(LabelTextTest, AttributedTextDrawsItsAttributesAndAPlainTextDropsThem)
{
    Label label(QRectF(0, 0, 200, 30));
    // The spy is attached before the first text is set, so the counts below start from zero and
    // are cumulative.
    QSignalSpy changes(&label, &Label::textChanged);
    AttributedString text(QStringLiteral("余额不足"));
    // The range is a start and a length: characters 2 and 3 of the four turn red, and the first
    // two keep the label's own colour.
    text.addAttributes({2, 2}, {.foregroundColor = QColor(Qt::red)});
    label.setAttributedText(text);
    EXPECT_EQ(label.text(), QStringLiteral("余额不足"));
    EXPECT_TRUE(showsColour(label, reddish));
    label.setAttributedText(text);
    EXPECT_EQ(changes.count(), 1) << "the same text again is no change";

    // The characters are the same as before, yet this counts as a change because the attributes
    // are part of the text being compared.
    label.setText(QStringLiteral("余额不足"));
    EXPECT_EQ(changes.count(), 2) << "the colours went";
    EXPECT_FALSE(showsColour(label, reddish));
    label.setTextColor(Qt::red);
    EXPECT_TRUE(showsColour(label, reddish)) << "plain characters take the label's colour";
    // The count goes from 2 to 3 here, which also shows that setting the text colour above emitted
    // no text change.
    label.setText(QStringLiteral("余额"));
    EXPECT_EQ(changes.count(), 3);
}

TEST(LabelTextTest, ShrinkToFitDrawsALongTextSmallerDownToTheMinimumScale)
{
    Label label(QRectF(0, 0, 200, 30));
    label.setFont(Font::system(17));
    label.setText(kLong);
    const qreal natural = oneLineWidth(label.attributedText(), label.font());
    // These two bounds put the natural width between 200 and 400, so the text overflows at full
    // size but fits at half size. Without them the scale checks below could hold or fail because
    // of the font alone.
    ASSERT_GT(natural, 200);
    ASSERT_LT(natural * 0.5, 200);

    // Three settings that must leave the scale at exactly 1: shrinking switched off, a minimum of
    // 0, which permits no shrinking, and a frame 5 wider than the text.
    struct Case {
        const char *name;
        bool adjusts;
        qreal minimum;
        qreal width;
    } cases[] = {
        {"off", false, 0.5, 200},
        {"no minimum", true, 0, 200},
        {"fits unscaled", true, 0.5, natural + 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        label.setFrame(QRectF(0, 0, c.width, 30));
        label.setAdjustsFontSizeToFitWidth(c.adjusts);
        label.setMinimumScaleFactor(c.minimum);
        EXPECT_EQ(label.actualScaleFactor(), 1);
    }

    label.setFrame(QRectF(0, 0, 200, 30));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    const qreal scale = label.actualScaleFactor();
    EXPECT_GE(scale, 0.5);
    EXPECT_LT(scale, 1);
    EXPECT_LE(oneLineWidth(label.attributedText(), label.font(), scale), 200);
    // Bounds the scale from the other side: a tenth more must overflow. If the text were 340 wide,
    // the best scale would be about 0.59, and 0.69 would give roughly 235, which is too wide for
    // 200.
    EXPECT_GT(oneLineWidth(label.attributedText(), label.font(), scale + 0.1), 200) << "as large as fits";

    // The scale that fits is smaller than 0.9 here, so the minimum wins and the label reports it
    // exactly, even though the text still overflows.
    label.setMinimumScaleFactor(0.9);
    EXPECT_EQ(label.actualScaleFactor(), 0.9) << "never below the minimum";

    // Several lines shrink until they fit the bounds.
    label.setNumberOfLines(2);
    label.setMinimumScaleFactor(0.3);
    // Two lines of 80 offer 160 in all, less than the natural width of over 200, so full size
    // cannot fit. At the minimum of 0.3 the text is under 120 wide, which leaves room for a
    // fitting scale.
    label.setFrame(QRectF(0, 0, 80, 40));
    const qreal twoLines = label.actualScaleFactor();
    EXPECT_LT(twoLines, 1);
    // Lays the text out again at the reported scale, independently of the label, to count the
    // lines it really breaks into at that width.
    TextLayout::Options options;
    options.font = label.font();
    options.width = 80;
    options.fontScale = twoLines;
    const TextLayout fitted(label.attributedText(), options);
    EXPECT_LE(fitted.lines().size(), 2);
}

TEST(LabelTextTest, ACutLineKeepsItsAttributesAroundTheEllipsis)
{
    TextLayout::Options options;
    options.font = Font::system(15);
    AttributedString text(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // The first three letters are red and the last three green, so the colour found at either end
    // of a cut text shows whether its attributes moved with the characters.
    text.addAttributes({0, 3}, {.foregroundColor = QColor(Qt::red)});
    text.addAttributes({23, 3}, {.foregroundColor = QColor(Qt::green)});
    // Half the natural width guarantees that each elide mode has to cut.
    const qreal width = oneLineWidth(text, options.font) / 2;
    const QChar ellipsis(0x2026);

    struct Case {
        Qt::TextElideMode mode;
        bool keepsHead;
        bool keepsTail;
    } cases[] = {{Qt::ElideRight, true, false}, {Qt::ElideLeft, false, true}, {Qt::ElideMiddle, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        const AttributedString cut = TextFitting::elided(text, width, c.mode, options);
        EXPECT_LE(oneLineWidth(cut, options.font), width);
        // Together with the line above, this holds the result within 20 of the limit. The slack
        // covers the space left when one more letter would not fit.
        EXPECT_GT(oneLineWidth(cut, options.font), width - 20) << "no more is cut than needed";
        EXPECT_EQ(cut.string().count(ellipsis), 1);
        EXPECT_EQ(cut.string().startsWith(QStringLiteral("abc")), c.keepsHead);
        EXPECT_EQ(cut.string().endsWith(QStringLiteral("xyz")), c.keepsTail);
        // Only an end that survives is checked. With the tail elided, for instance, the last
        // character is the ellipsis and not the green z.
        if (c.keepsHead)
            EXPECT_EQ(cut.attributesAt(0).foregroundColor, QColor(Qt::red));
        if (c.keepsTail)
            EXPECT_EQ(cut.attributesAt(cut.length() - 1).foregroundColor, QColor(Qt::green));
    }
    EXPECT_EQ(TextFitting::elided(text, 1000, Qt::ElideRight, options), text) << "a text that fits stays";

    Label label(QRectF(0, 0, width, 30));
    label.setFont(options.font);
    label.setAttributedText(text);
    EXPECT_TRUE(showsColour(label, reddish)) << "the truncated label still shows its red head";
}

TEST(LabelTextTest, AButtonDrawsItsAttributedTitleAndShrinksItToFit)
{
    Button button(QRectF(0, 0, 200, 40));
    // The plain title is set first and kept underneath, so the test can see the attributed one
    // override it and then see it return.
    button.setTitle(QStringLiteral("plain"));
    AttributedString title(QStringLiteral("立即充值"), {.foregroundColor = QColor(Qt::red)});
    button.setAttributedTitle(title);
    EXPECT_EQ(button.accessibilityLabel(), QStringLiteral("立即充值")) << "the attributed title wins";
    // The title was set without naming a state, and asking for Highlighted still returns it.
    EXPECT_EQ(button.attributedTitle(Button::State::Highlighted), title) << "other states fall back to Normal";
    EXPECT_TRUE(showsColour(button, reddish));
    // The button's preferred width is the title's natural width rounded up to a whole pixel, with
    // nothing added at the sides.
    EXPECT_EQ(button.sizeThatFits({}).width(), std::ceil(oneLineWidth(title, button.font())));

    // An empty attributed title counts as none, so the plain title set at the start is used again.
    button.setAttributedTitle(AttributedString());
    EXPECT_EQ(button.accessibilityLabel(), QStringLiteral("plain"));

    // A title too wide for the button shrinks when asked to, else loses its middle.
    button.setTitle(kLong);
    // The row count below looks for red ink, so the plain title has to be drawn in red.
    button.setTitleColor(Qt::red);
    // Grabbed before shrinking is switched on, so this image holds the title at full size with its
    // middle cut.
    const QImage cut = button.grab().toImage();
    button.setAdjustsFontSizeToFitWidth(true);
    button.setMinimumScaleFactor(0.5);
    const QImage shrunk = button.grab().toImage();
    EXPECT_NE(cut, shrunk);
    // Counts the rows holding at least one red pixel, a measure of glyph height that does not
    // depend on how many characters are drawn. The inner loop stops at the first hit so that a row
    // counts once.
    const auto redRows = [](const QImage &image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (reddish(image.pixelColor(x, y))) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    EXPECT_LT(redRows(shrunk), redRows(cut)) << "smaller glyphs";
}

TEST(LabelTextTest, ASlantedLabelLeansItsGlyphsRightAboveAnUnmovedBaseline)
{
    // The mean x of the red ink in the top and in the bottom quarter of the inked rows.
    struct Ink {
        qreal top = 0;
        qreal bottom = 0;
    };
    // Takes the mean x of the red pixels in each inked row, from top to bottom. Rows without ink
    // are skipped, so blank margins do not affect the quarters. The image must contain some red,
    // because the list is read from index 0.
    const auto inkOf = [](const QImage &image) {
        QList<qreal> rowMeans;
        for (int y = 0; y < image.height(); ++y) {
            qreal sum = 0;
            int count = 0;
            for (int x = 0; x < image.width(); ++x) {
                if (reddish(image.pixelColor(x, y))) {
                    sum += x;
                    ++count;
                }
            }
            if (count > 0)
                rowMeans.append(sum / count);
        }
        // At least one row is used even when fewer than four are inked. With 40 inked rows a
        // quarter is 10: the top averages rows 0 to 9 and the bottom rows 39 down to 30.
        const qsizetype quarter = qMax<qsizetype>(1, rowMeans.size() / 4);
        Ink ink;
        for (qsizetype i = 0; i < quarter; ++i) {
            ink.top += rowMeans.at(i) / quarter;
            ink.bottom += rowMeans.at(rowMeans.size() - 1 - i) / quarter;
        }
        return ink;
    };
    const auto drawn = [](qreal slant) {
        Label label(QRectF(0, 0, 120, 90));
        label.setFont(Font::system(64));
        label.setTextColor(Qt::red);
        label.setTextAlignment(Qt::AlignHCenter);
        label.setText(QStringLiteral("I"));
        label.setSlantAngle(slant);
        return label.grab().toImage();
    };

    const QImage upright = drawn(0);
    const QImage slanted = drawn(12);
    // Saves the slanted drawing as an image for viewing. A failed save ends the test here.
    ASSERT_TRUE(slanted.save(view_testing::shotPath(QStringLiteral("label_slanted"))));
    const Ink straight = inkOf(upright);
    const Ink leaning = inkOf(slanted);
    EXPECT_NEAR(straight.top, straight.bottom, 1.5) << "upright glyphs stand straight";
    // For a stroke 46 high leaning 12 degrees, the middles of the two quarters are about 34 rows
    // apart, which shifts them by about 34 × 0.21 = 7 pixels.
    EXPECT_GT(leaning.top - leaning.bottom, 5) << "tops sit further right than bases";
    // The bottom quarter is centred a little above the baseline, so even a lean about the baseline
    // moves it slightly: about 1 pixel for a stroke 46 high. A lean about the glyph's middle would
    // push it left instead.
    EXPECT_NEAR(leaning.bottom, straight.bottom, 2.5) << "the glyphs lean about their baseline";
}

namespace {

// The counter is shared by all layouts and is never reset here, so only the difference means
// anything. Any layout made inside the work counts, which is why comparison labels are drawn
// outside it.
quint64 linesLaidOutBy(const std::function<void()> &work)
{
    const quint64 before = TextLayout::linesLaidOut();
    work();
    return TextLayout::linesLaidOut() - before;
}

}  // namespace

// A label of a very long word gives Qt the head of the text that its bounds show, not the
// whole, and draws what it drew of a text no longer than that head.
TEST(LabelTextTest, APaintOfAVeryLongWordLaysOutOnlyTheHeadThatShows)
{
    const QString word(300000, QChar(u'a'));
    const auto drawn = [](const QString &text) {
        Label label(QRectF(0, 0, 260, 400));
        label.setFont(Font::system(15));
        label.setNumberOfLines(0);
        label.setText(text);
        return label.grab().toImage();
    };
    // The difference is read before the second drawing, so only the label holding the whole word
    // is measured. The limit of 60000 is a fifth of its 300000 characters.
    const quint64 before = TextLayout::charactersLaidOut();
    const QImage whole = drawn(word);
    EXPECT_LT(TextLayout::charactersLaidOut() - before, 60000u) << "of " << word.size();
    // The shorter text must still overflow the bounds for the images to match. With letters 8
    // wide, 3000 of them make over 90 lines, while a height of 400 holds about 22 lines of 18.
    EXPECT_EQ(whole, drawn(word.left(3000)));
}

// A label of one long word, as many lines as its bounds hold: a paint lays out
// about the lines that show, the next paint none, and a change of text, width
// or font lays it out again.
TEST(LabelTextTest, APaintLaysOutTheLinesThatShowOnceUntilTheTextWidthOrFontChanges)
{
    const QString word(20000, QChar(u'a'));
    TextLayout::Options whole;
    whole.font = Font::system(15);
    whole.width = 260;
    whole.wrap = TextLayout::Wrap::Words;
    // Lays out the whole word once to learn its line count. Over 200 lines makes the limit of 40
    // below a real test that the label stops early.
    const qsizetype wholeLines = TextLayout(AttributedString(word), whole).lines().size();
    ASSERT_GT(wholeLines, 200);

    Label label(QRectF(0, 0, 260, 60));
    label.setFont(Font::system(15));
    label.setNumberOfLines(0);
    label.setText(word);
    const QImage first = label.grab().toImage();
    // The grab above has already laid out the plain word. A changed first letter forces a new
    // layout, so the next measurement is that of a first paint.
    label.setText(QStringLiteral("b") + word);
    EXPECT_LT(linesLaidOutBy([&] { label.grab(); }), 40u) << "of " << wholeLines;
    EXPECT_EQ(linesLaidOutBy([&] { label.grab(); }), 0u);
    // Going back to the earlier text is a change like any other and costs a new layout, after
    // which the image must equal the first one.
    label.setText(word);
    EXPECT_GT(linesLaidOutBy([&] { label.grab(); }), 0u);
    EXPECT_EQ(label.grab().toImage(), first) << "the same text draws the same";
    // Only the width changes, from 260 to 200. The height stays at 60, so the new layout is due to
    // the width.
    label.setFrame(QRectF(0, 0, 200, 60));
    EXPECT_GT(linesLaidOutBy([&] { label.grab(); }), 0u);
    label.setFont(Font::system(13));
    EXPECT_GT(linesLaidOutBy([&] { label.grab(); }), 0u);

    // The bounds are now high enough for far more than two lines, so the line count has to be what
    // keeps the work small.
    label.setFrame(QRectF(0, 0, 260, 2000));
    label.setNumberOfLines(2);
    EXPECT_LT(linesLaidOutBy([&] { label.grab(); }), 40u) << "the line count bounds it too";
}

// A label given the layout its text was measured with draws that one while its bounds hold it
// whole and its own settings would break the lines alike (one line, or lines broken at its
// width); otherwise it lays the text out itself.
// Either way it draws what a label laying out alone draws.
TEST(LabelTextTest, ALabelDrawsTheLayoutItIsGivenOnlyWhereItsOwnWouldBeTheSame)
{
    // The font travels inside the text as an attribute, so the measuring options and the labels
    // agree on it without either being given a font.
    const AttributedString text(kLong + kLong, {.font = Font::system(15)});
    TextLayout::Options measuring;
    measuring.width = 200;
    measuring.wrap = TextLayout::Wrap::Characters;
    const auto laidOut = std::make_shared<const TextLayout>(text, measuring);
    ASSERT_GT(laidOut->lines().size(), 2);
    // The tight size around the drawn lines, rounded up. It can be narrower than the 200 used for
    // breaking: with glyphs 15 wide, 13 fit on a line and the widest is 195.
    const QSizeF whole(std::ceil(laidOut->usedWidth()), std::ceil(laidOut->height()));
    struct Case {
        const char *what;
        QSizeF size;
        std::function<void(Label &)> set;
        bool drawsTheOneGiven;
    };
    const std::vector<Case> cases = {
        {"as wide as it was broken at", QSizeF(200, whole.height()), [](Label &) {}, true},
        {"bounds that hold it, narrower than it was broken at", whole, [](Label &) {}, false},
        {"narrower than its widest line", QSizeF(whole.width() - 30, whole.height()), [](Label &) {}, false},
        {"lower than its lines", QSizeF(whole.width(), whole.height() / 2), [](Label &) {}, false},
        {"centred", whole, [](Label &label) { label.setTextAlignment(Qt::AlignHCenter); }, false},
        {"a colour of its own", whole, [](Label &label) { label.setTextColor(Qt::red); }, false},
        {"a line spacing of its own", whole, [](Label &label) { label.setLineSpacing(4); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both labels go through the same setup before they receive the text, so they differ only
        // in whether a finished layout comes with it.
        const auto prepare = [&](Label &label) {
            label.setFrame(QRectF(QPointF(), c.size));
            label.setNumberOfLines(0);
            label.setLineBreakMode(Label::LineBreak::CharWrap);
            c.set(label);
        };
        Label alone, given;
        prepare(alone);
        alone.setAttributedText(text);
        prepare(given);
        given.setAttributedText(text, laidOut);
        QImage drawn;
        const quint64 lines = linesLaidOutBy([&] { drawn = given.grab().toImage(); });
        // No lines laid out during the paint is the evidence that the given layout was drawn. The
        // image has to match the other label's in both outcomes.
        EXPECT_EQ(lines == 0, c.drawsTheOneGiven) << lines << " lines laid out";
        EXPECT_EQ(drawn, alone.grab().toImage());
    }

    // One line is the same at any width that holds it.
    const AttributedString line(kLong, {.font = Font::system(15)});
    // Measured at 400 but needing less, since it stays on one line. The frames below are only as
    // wide as the used width, and the layout is still accepted although that is not the width it
    // was measured at.
    const auto lineLaidOut = std::make_shared<const TextLayout>(line, TextLayout::Options{.width = 400});
    ASSERT_EQ(lineLaidOut->lines().size(), 1);
    Label oneLine, alone;
    for (Label *label : {&oneLine, &alone}) {
        label->setFrame(QRectF(0, 0, lineLaidOut->usedWidth(), lineLaidOut->height()));
        label->setNumberOfLines(0);
        label->setLineBreakMode(Label::LineBreak::CharWrap);
    }
    oneLine.setAttributedText(line, lineLaidOut);
    alone.setAttributedText(line);
    QImage drawn;
    EXPECT_EQ(linesLaidOutBy([&] { drawn = oneLine.grab().toImage(); }), 0u);
    EXPECT_EQ(drawn, alone.grab().toImage());

    // A layout of another text is not taken for the label's.
    Label other;
    // The bounds are those of the given layout, which belongs to 40 characters, while the label's
    // text has 20. The label has to lay out its own text.
    other.setFrame(QRectF(QPointF(), whole));
    other.setNumberOfLines(0);
    other.setLineBreakMode(Label::LineBreak::CharWrap);
    other.setAttributedText(AttributedString(kLong, {.font = Font::system(15)}), laidOut);
    EXPECT_GT(linesLaidOutBy([&] { other.grab(); }), 0u);
}

// A label whose text needs more lines than it shows draws the lines that fit from the head, the
// last of them cut short with an ellipsis when its mode truncates: what a label of just that
// text draws.
TEST(LabelTextTest, ALabelDrawsTheLinesThatFitWithTheLastOneCutAsItsModeSays)
{
    const QFont font = Font::system(15);
    constexpr qreal width = 160;
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi");
    // The tail of a two-line label: its second line as one line, cut to the width.
    TextLayout::Options oneLine;
    oneLine.font = font;
    // The expected tail is cut by TextFitting directly, not read from a label. The check after it
    // makes sure the words really are too wide for 160.
    const QString cutTail = TextFitting::elided(AttributedString(words), width, Qt::ElideRight, oneLine).string();
    ASSERT_TRUE(cutTail.endsWith(QChar(0x2026)));

    struct Case {
        const char *name;
        Label::LineBreak mode;
        int lines;
        QString text;
        QString shown;  // the text whose label draws the same
        bool sizedToShown = false;  // as high as `shown` needs; else room for more lines than it shows
    };
    const QList<Case> cases{
        {"word wrap, the lines its height holds", Label::LineBreak::WordWrap, 0,
         QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"), QStringLiteral("one\ntwo\nthree"), true},
        {"clipped, the lines its height holds", Label::LineBreak::Clip, 0,
         QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"), QStringLiteral("one\ntwo"), true},
        {"the tail cut on the last of two lines", Label::LineBreak::TruncateTail, 2,
         QStringLiteral("head\n") + words, QStringLiteral("head\n") + cutTail},
        {"the tail cut on a label of one line", Label::LineBreak::TruncateTail, 1, words, cutTail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a label with the case's mode and line count, so the full and the expected text
        // differ in nothing but their characters. It returns a pointer because a widget cannot be
        // copied.
        const auto label = [&](const QString &text, qreal height) {
            auto made = std::make_unique<Label>(QRectF(0, 0, width, height));
            made->setFont(font);
            made->setLineBreakMode(c.mode);
            made->setNumberOfLines(c.lines);
            made->setText(text);
            return made;
        };
        // Where the height should be the limit, it is measured from the shown text: "one", "two",
        // "three" gives three lines' worth, and the six-line text must then stop there. Otherwise
        // 200 is ample and the line count of 2 or 1 is the limit.
        const qreal height = c.sizedToShown ? label(c.shown, 0)->sizeThatFits(QSizeF(width, 0)).height() : 200;
        const QImage expected = label(c.shown, height)->grab().toImage();
        EXPECT_EQ(label(c.text, height)->grab().toImage(), expected);
    }
}
