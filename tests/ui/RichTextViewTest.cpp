/*
 * Checks how a rich-text view measures its text, finds the tappable keys in it, highlights them
 * and reports taps. The fixture puts the view on the key window; a test gives it a style, then
 * showText sets a text and draws it, so that the key rectangles can be read and turned into window
 * points for real mouse events. The reports end up in the recording delegate. Expected heights are
 * computed from the font's own metrics, so they hold for whatever font the platform picks. The
 * last two tests deal with time and with the amount of layout work instead of taps.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Font.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/views/TextLayout.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "ui/CTTextDisplayView.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include <limits>

namespace {

using Tapped = QMap<QString, QString>;

// Keeps the reports in the order they came, so comparing the whole list catches a missing report
// as well as a doubled one.
class RecordingDelegate : public CTTextDisplayViewDelegate {
public:
    void ct_textDisplayView(CTTextDisplayView *, const QMap<QString, QString> &obj) override { taps.append(obj); }
    QList<Tapped> taps;
};

// Builds the exact map a report is compared with: tapped("$", "a") is {key: "$", value: "a"}. An
// extra entry in a report would make the comparison fail.
Tapped tapped(const QString &key, const QString &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

// Makes a new model for each call, so no test changes another's style. In the cases here a
// numberOfLines of -1 sets no limit, while 0 leaves no lines at all.
std::shared_ptr<CTTextStyleModel> style(double lineSpace, int numberOfLines, bool autoHeight = false)
{
    auto made = std::make_shared<CTTextStyleModel>();
    made->font = Font::system(15);
    made->lineSpace = lineSpace;
    made->numberOfLines = numberOfLines;
    made->autoHeight = autoHeight;
    return made;
}

qreal lineHeight(const CTTextStyleModel &style) { return QFontMetricsF(style.font).height(); }

// Twelve characters that take one line of 200 points, and three of them.
const QString kOneLine = QStringLiteral("一二三四五六七八九十甲乙");
// Built from kOneLine, so it has to stay below it: globals of one source file are initialised in
// the order they are defined.
const QString kThreeLines = kOneLine + u'\n' + kOneLine + u'\n' + kOneLine;

// A rich-text view on a shown screen, its delegate recording.
class RichTextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *screen = new ViewController;
        screen->view()->setBackgroundColor(Qt::white);
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        view = new CTTextDisplayView(QRectF(20, 100, 200, 60));
        view->delegate = &delegate;
        screen->view()->addSubview(view);
    }
    // Runs while the fixture's members still exist, so the screen is taken off the window before
    // the delegate that the view points to is destroyed.
    void TearDown() override { Window::key()->setRootViewController(nullptr); }

    // Shows `text` and draws it.
    void showText(const QString &text)
    {
        view->setText(text);
        // Grabbing draws at once, without waiting for a paint event, so the key rectangles are
        // there when the caller reads them.
        view->grab();
    }
    // Gives the rectangles of the first dictionary entry whose key begins with `kind`, one for
    // each line the key runs over. Further keys of the same kind are not looked at. With no match
    // the list is empty, and value(0) on it yields an empty rectangle.
    QList<QRectF> rectsOf(QChar kind) const
    {
        for (auto entry = view->keyAttributeDict().cbegin(); entry != view->keyAttributeDict().cend(); ++entry) {
            if (entry.key().startsWith(kind))
                return entry.value();
        }
        return {};
    }
    // Mouse events take whole window coordinates, so the converted point is rounded. Callers aim
    // at the middle of a rectangle, where rounding cannot push the point off it.
    QPoint inWindow(const QPointF &inView) const { return view->convertPoint(inView, nullptr).toPoint(); }
    QWindow *window() const { return Window::key()->windowHandle(); }

    RecordingDelegate delegate;
    CTTextDisplayView *view = nullptr;
};

}  // namespace

// The expected height is rows * (line height + space) + space: one space above the first row and
// one below each. With a line height of 20 and a space of 5, two rows give 2 * 25 + 5 = 55. A
// limit works as the number of rows, not as a ceiling: one line of text under a limit of 2 still
// measures two rows. With 0 rows the single leading space remains.
TEST(RichTextHeightTest, RowsOfLinesAndLineSpacesMeasureAsAsked)
{
    struct Case {
        const char *name;
        QString text;
        double lineSpace;
        int numberOfLines;
        int rows;  // in the expected height
    } cases[] = {
        {"three lines", kThreeLines, 0, -1, 3},
        {"three wrapped lines", kOneLine + kOneLine + kOneLine, 0, -1, 3},
        {"a limit above the text's lines", kOneLine, 5, 2, 2},
        {"a limit below them", kThreeLines, 5, 2, 2},
        {"every line, spaced", kThreeLines, 5, -1, 3},
        {"no lines", kThreeLines, 5, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto measured = style(c.lineSpace, c.numberOfLines);
        // The sum goes through float before it is rounded. Close to a half, float and double can
        // round to different whole numbers, and the comparison below allows no difference.
        const double expected = std::round(float(c.rows * (lineHeight(*measured) + c.lineSpace) + c.lineSpace));
        EXPECT_EQ(CTTextDisplayView::getRowHeightWithText(c.text, QSizeF(200, std::numeric_limits<double>::max()), measured),
                  expected);
    }
    // An empty text measures 0, without even the one space of 5 that the "no lines" case keeps.
    EXPECT_EQ(CTTextDisplayView::getRowHeightWithText(QString(), QSizeF(200, 1e9), style(5, -1)), 0);
}

TEST_F(RichTextViewTest, ATapReportsTheKindAndValueOfTheKeyUnderIt)
{
    view->setStyleModel(style(0, -1));
    // In the brace case the value ends at the inner brace, so "${a{b}" reports "a". The emoji case
    // expects an empty list because an emoji is drawn but reports nothing.
    struct Case {
        const char *name;
        QString text;
        // First character of the key in the view's dictionary. It can differ from the reported
        // key: an anchor is stored under H and reported as U.
        QChar kind;
        QList<Tapped> reported;
    } cases[] = {
        {"clickable phrase", QStringLiteral("余额不足,${请前往充值}"), u'$', {tapped("$", "请前往充值")}},
        {"anchor", QStringLiteral("看<a href='http://x.com/a'>go</a>"), u'H', {tapped("U", "http://x.com/a")}},
        {"tag", QStringLiteral("图<tag type='image' value='42'>photo</tag>"), u'T', {tapped("T", "42")}},
        {"mention", QStringLiteral("hi <at>abc</at>"), u'@', {tapped("@", "abc")}},
        {"value cut at a brace", QStringLiteral("x ${a{b}"), u'$', {tapped("$", "a")}},
        {"emoji", QStringLiteral("好[微笑]"), u'F', {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate lives as long as the test, so reports of the case before would otherwise
        // count here.
        delegate.taps.clear();
        showText(c.text);
        QRectF target = rectsOf(c.kind).value(0);
        if (c.kind == u'F')
            target = QRectF(16, 0, 20, 20);  // on the emoji, right of one character
        // A key that was not found gives an empty rectangle. Stopping here keeps the click from
        // landing on an unrelated point.
        ASSERT_FALSE(target.isEmpty());
        QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(target.center()));
        EXPECT_EQ(delegate.taps, c.reported);
    }

    showText(QStringLiteral("好[微笑]看<a href='http://x.com/a'>链接</a>和${请前往充值}"));
    view_testing::saveShot(QStringLiteral("rich_text"));

    // The phrase's rectangle lies over its characters: right of "余额不足,".
    showText(QStringLiteral("余额不足,${请前往充值}"));
    const QRectF phrase = rectsOf(u'$').value(0);
    const QFontMetricsF metrics(view->styleModel()->font);
    // The markers "${" and "}" take no room: the phrase begins where the plain text ends and is as
    // wide as its five characters. One point of slack covers fractions between layout and metrics.
    EXPECT_NEAR(phrase.left(), metrics.horizontalAdvance(QStringLiteral("余额不足,")), 1);
    EXPECT_NEAR(phrase.width(), metrics.horizontalAdvance(QStringLiteral("请前往充值")), 1);

    delegate.taps.clear();
    // Uses the phrase's own height on the line, so the click differs from a successful one in x
    // alone and lands on the first plain character.
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(QPointF(5, phrase.center().y())));
    EXPECT_TRUE(delegate.taps.isEmpty()) << "plain text reports nothing";
}

TEST_F(RichTextViewTest, ALinkWrappedOverTwoLinesIsHighlightedAndAnswersOnBoth)
{
    view->setStyleModel(style(4, -1));
    // Ten characters to a line: the phrase starts on the first line and ends on the second.
    view->setFrame(QRectF(20, 100, QFontMetricsF(Font::system(15)).horizontalAdvance(QStringLiteral("一二三四五六七八九十")) + 1, 60));
    // Eight plain characters leave room for two of the phrase's five on the first line; the other
    // three go to the second.
    showText(QStringLiteral("一二三四五六七八${请前往充值}"));
    const QList<QRectF> rects = rectsOf(u'$');
    // Must stop the test on failure, since the lines below index both rectangles.
    ASSERT_EQ(rects.size(), 2);
    EXPECT_LT(rects.at(0).top(), rects.at(1).top());
    EXPECT_EQ(rects.at(1).left(), 0);

    for (const QRectF &part : rects) {
        delegate.taps.clear();
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(part.center()));
        // Pressing either part highlights the whole key, so the array equals both rectangles and
        // not just the one under the pointer.
        EXPECT_EQ(view->currentKeyRectArray(), rects) << "both lines light up";
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(part.center()));
        // A key in two pieces still reports once for each click, with its full value and not the
        // part on the pressed line.
        EXPECT_EQ(delegate.taps, QList<Tapped>{tapped("$", "请前往充值")});
        EXPECT_TRUE(view->currentKeyRectArray().isEmpty());
    }
}

TEST_F(RichTextViewTest, TheHighlightFollowsTheFingerAndALiftOutsideReportsNothing)
{
    view->setStyleModel(style(0, -1));
    showText(QStringLiteral("<at>first</at>  <at>second</at>"));
    // Collected from the dictionary directly, because rectsOf stops at the first key of a kind and
    // here there are two mentions.
    QList<QRectF> mentions;
    for (const QList<QRectF> &rects : view->keyAttributeDict())
        mentions += rects;
    ASSERT_EQ(mentions.size(), 2);
    // The dictionary's order says nothing about places on the line, so the rectangles are sorted
    // from left to right.
    std::sort(mentions.begin(), mentions.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });

    QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(mentions.at(0).center()));
    EXPECT_EQ(view->currentKeyRectArray(), QList<QRectF>{mentions.at(0)});
    QTest::mouseMove(window(), inWindow(mentions.at(1).center()), 10);
    EXPECT_EQ(view->currentKeyRectArray(), QList<QRectF>{mentions.at(1)});
    // The point (190, 55) is still inside the 200 x 60 view but beyond the text, so the finger
    // leaves the key without leaving the view.
    QTest::mouseMove(window(), inWindow(QPointF(190, 55)), 10);
    EXPECT_EQ(view->currentKeyRectArray(), QList<QRectF>{mentions.at(1)}) << "leaving a key keeps its highlight";
    QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(QPointF(190, 55)), 10);
    // The second mention was still highlighted at the lift. What decides the report is the key
    // under the lifted finger, not the highlight.
    EXPECT_TRUE(delegate.taps.isEmpty());
    EXPECT_TRUE(view->currentKeyRectArray().isEmpty());
    EXPECT_FALSE(view->currentKey().has_value());
}

TEST_F(RichTextViewTest, AutoHeightFitsEveryLineUntilTheViewIsTouched)
{
    // Each fit comes a moment after the text is drawn; the fitted view is drawn again.
    ManualClock clock;
    // Moves the clock far enough for the pending fit to run, then draws the view at its new
    // height. Without the advance the frame would keep its old height.
    const auto pause = [&] {
        clock.advance(100);
        view->grab();
    };
    // The limit of one line is there to show that auto height disregards it: three lines are still
    // fitted in full.
    const auto fitting = style(5, 1, true);
    view->setStyleModel(fitting);
    view->setFrame(QRectF(20, 100, 200, 10));
    showText(kThreeLines);
    pause();
    // With a line height of 20 this is 5 + 3 * 25 = 80, and the single line further down gives 5 +
    // 20 + 5 = 30.
    const double threeLines = std::round(float(5 + 3 * (lineHeight(*fitting) + 5)));
    ASSERT_EQ(view->frame().height(), threeLines);
    EXPECT_EQ(view->frame().topLeft(), QPointF(20, 100));
    EXPECT_EQ(view->frame().width(), 200);

    showText(kOneLine);
    pause();
    const double oneLine = std::round(float(5 + lineHeight(*fitting) + 5));
    ASSERT_EQ(view->frame().height(), oneLine) << "every new text fits again";

    // No key lies at this point, so it is the touch itself that ends the fitting, not a reported
    // tap.
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(QPointF(150, 5)));
    showText(kThreeLines);
    pause();
    EXPECT_EQ(view->frame().height(), oneLine) << "once touched, the height stays";
}

// A text of many lines is laid out as far as it is drawn or measured, once per text and width:
// a view taller than the window lays out about what the window shows of it, and drawing it
// again lays out nothing; measuring it whole lays out the rest once, gives the height a measure
// of the text alone gives and finds the link on its last line; a new width lays it out anew as
// far as it shows.
TEST_F(RichTextViewTest, ATextIsLaidOutAsFarAsItIsDrawnOrMeasuredOncePerWidth)
{
    QString text;
    // 6000 lines of 13 characters, line break included, and the 8 characters of the link make
    // 78008 characters in 6001 rows.
    for (int line = 0; line < 6000; ++line)
        text += kOneLine + u'\n';
    text += QStringLiteral("${请前往充值}");
    view->setStyleModel(style(5, -1));
    view->setFrame(QRectF(20, 100, 200, 200000));
    view->setText(text);
    // Renders the window, not the view, so drawing is clipped to what the window shows. A grab of
    // the view would draw its full 200000 points and force the whole layout.
    const auto drawWindow = [] {
        QImage image(Window::key()->size(), QImage::Format_ARGB32_Premultiplied);
        Window::key()->render(&image);
    };

    // The counter is shared by all layouts and keeps growing, so only differences from a starting
    // value mean anything.
    const quint64 before = TextLayout::charactersLaidOut();
    drawWindow();
    const quint64 shown = TextLayout::charactersLaidOut() - before;
    EXPECT_GT(shown, 0u);
    // An eighth of the text is 9751 characters, or about 750 lines, well above what a window shows
    // and well below the whole.
    EXPECT_LT(shown, quint64(text.size() / 8)) << "laid out beyond what shows";
    drawWindow();
    EXPECT_EQ(TextLayout::charactersLaidOut() - before, shown) << "laid out again to draw again";
    // The link is on row 6001, which has not been laid out yet, so it has no rectangle.
    EXPECT_TRUE(rectsOf(u'$').isEmpty());

    const double whole = view->rowHeightWithin(std::numeric_limits<double>::max());
    EXPECT_TRUE(view->isLaidOutWhole());
    drawWindow();
    const quint64 measured = TextLayout::charactersLaidOut() - before;
    // The bound is 117012 characters. Laying out the rest once stays near 78008, while a second
    // full pass would reach about 156000.
    EXPECT_LT(measured, quint64(text.size() * 3 / 2)) << "lines laid out again";
    EXPECT_EQ(rectsOf(u'$').size(), 1) << "the last line's link";
    EXPECT_EQ(whole, std::round(float(6001 * (lineHeight(*view->styleModel()) + 5) + 5)));
    EXPECT_EQ(whole, CTTextDisplayView::getRowHeightWithText(text, QSizeF(200, 1e9), view->styleModel()));

    const quint64 beforeNewWidth = TextLayout::charactersLaidOut();
    view->setFrame(QRectF(20, 100, 180, 200000));
    drawWindow();
    // Lines broken for a width of 200 may not be reused at 180, so some layout work has to show
    // up.
    EXPECT_GT(TextLayout::charactersLaidOut() - beforeNewWidth, 0u);
    EXPECT_LT(TextLayout::charactersLaidOut() - beforeNewWidth, quint64(text.size() / 8));
}
