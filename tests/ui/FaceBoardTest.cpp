#include "ui/FaceBoard.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/WPPageControl.h"
#include "ui/faceView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QTest>

#include <utility>

namespace {

// Four UTF-16 units long; the caret positions in the cases below count on that.
const QString tokenA = QStringLiteral("[笑1]");  // key "001"

// Records what the board asks of its host. moveInputTo also updates position, because the board
// reads it back through inputPosition to decide where the next press should move.
class FakeBar : public FaceBoardHost {
public:
    Position inputPosition() const override { return position; }
    void moveInputTo(Position to) override { moves.append(to); position = to; }
    void setIskeyAnxiao(int value) override { iskeyAnxiao = value; }
    void sendFaceEmojBtnClick() override { ++sends; }
    void addGifMessage(const QString &) override { ++gifs; }

    Position position = Position::Rest;
    QList<Position> moves;
    int iskeyAnxiao = 0;
    int sends = 0;
    int gifs = 0;
};

class FaceBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        screen = new ViewController;
        screen->view()->setBackgroundColor(Color::white());
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        text = new TextView(QRectF(73, 400, Screen::width() - 128, 36));
        screen->view()->addSubview(text);
        board = new FaceBoard(screen->view(), text, &bar);
        // The room's delegate: one backspace deletes through the board.
        text->setShouldChangeText([this](int start, int length, const QString &replacement) {
            // Returning true lets the text view make the change itself: typing, removal of more
            // than one unit, and text still being composed by an input method.
            if (length != 1 || !replacement.isEmpty() || text->hasMarkedText())
                return true;
            // The board has already changed the text here, so false must follow, or the text view
            // would delete once more.
            board->backFaceWithLocation(start);
            return false;
        });
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        // The setting is static and would otherwise carry over into later cases.
        Animation::setInstant(false);
    }
    Button *emoji(int tag) const
    {
        return static_cast<Button *>(board->faceBoardView()->scrollView->viewWithTag(tag));
    }
    Button *deleteOnFirstPage() const
    {
        // Emoji tags start at 1, so tag 0 singles out the delete buttons, and an x below one
        // screen width picks the one on the first page.
        for (View *child : board->faceBoardView()->scrollView->subviews())
            if (child->tag() == 0 && child->frame().x() < Screen::width())
                return qobject_cast<Button *>(child);
        return nullptr;
    }
    void raiseBoard()
    {
        const qreal height = FaceBoard::boardHeight();
        // Sets the frame directly, without going through the host, so a case can raise the board
        // and leave bar.moves empty.
        board->faceBoardView()->setFrame(QRectF(0, Screen::height() - height, Screen::width(), height));
    }

    FakeBar bar;
    ViewController *screen = nullptr;
    TextView *text = nullptr;
    FaceBoard *board = nullptr;
};

TEST_F(FaceBoardTest, BoardHasFourPagesOfEmojiADeleteOnEachAndOneTab)
{
    faceView *face = board->faceBoardView();
    EXPECT_EQ(face->frame(), QRectF(0, Screen::height(), Screen::width(), 210));
    EXPECT_EQ(face->scrollView->contentSize().width(), Screen::width() * 4);
    EXPECT_EQ(board->faceSendArray().size(), 108);
    EXPECT_EQ(board->gifPageCount(), 0);
    // The first and last emoji of page one, the first of page two, and the last of all: 4 pages of
    // 27 make 108.
    for (int tag : {1, 27, 28, 108})
        ASSERT_NE(emoji(tag), nullptr) << tag;
    const qreal cell = (Screen::width() - 12) / 7;
    EXPECT_EQ(emoji(28)->frame(), QRectF(6 + Screen::width(), 8, cell, 40));
    // Emoji 27 has index 26 = 3 * 7 + 5, hence the fourth row and sixth column, counted from zero
    // in the sum. One of the page's 28 cells is left for the delete button.
    EXPECT_EQ(emoji(27)->frame(), QRectF(6 + 5 * cell, 8 + 3 * 40, cell, 40));
    EXPECT_EQ(board->pageControl()->numberOfPages(), 4);
    EXPECT_FALSE(board->pageControl()->isUserInteractionEnabled());

    const QList<View *> tabs = face->smallScrollView->subviews();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs[0]->tag(), FaceBoard::firstTabTag);
    EXPECT_EQ(tabs[0]->backgroundColor(), Color::rgb(211, 211, 211));
    // Paging never picks another tab; the tab brings back page 0.
    face->scrollView->setContentOffset(QPointF(Screen::width() * 3, 0));
    EXPECT_EQ(board->pageControl()->currentPage(), 3);
    board->changeImageType(static_cast<Button *>(tabs[0]), 0);
    EXPECT_EQ(board->currentIndex(), 0);
    EXPECT_EQ(face->scrollView->contentOffset().x(), 0);
}

TEST_F(FaceBoardTest, ThePageDotsShowTheWholePagesScrolledPast)
{
    ScrollView *pages = board->faceBoardView()->scrollView;
    const qreal width = Screen::width();
    // The page is the offset rounded down, so 0.6 stays on page 0 and 1.99 on page 1. Pulling back
    // past the start, at -0.6, gives 0 and not -1.
    for (const auto &[offset, page] : QList<std::pair<qreal, int>>{
             {0.4, 0}, {0.6, 0}, {1.0, 1}, {1.99, 1}, {2.5, 2}, {3.0, 3}, {-0.6, 0}}) {
        pages->setContentOffset(QPointF(offset * width, 0));
        EXPECT_EQ(board->pageControl()->currentPage(), page) << offset;
    }
}

TEST_F(FaceBoardTest, EmojiAppendAtTheEndAndDeleteWholeFromTheBoardAndTheKeyboard)
{
    raiseBoard();
    text->setText(QStringLiteral("ab"));
    // The caret stands between the two letters, yet the token goes to the end of the text and the
    // caret after it, at 2 + 4 = 6.
    text->setSelectedRange({1, 0});
    ASSERT_TRUE(view_testing::tap(emoji(1)));
    EXPECT_EQ(text->text(), "ab" + tokenA);
    EXPECT_EQ(text->selectedRange(), (TextRange{6, 0}));

    ASSERT_TRUE(view_testing::tap(deleteOnFirstPage()));
    EXPECT_EQ(text->text(), QStringLiteral("ab"));

    // A backspace just after the token's first letter takes the whole token.
    text->setText("x" + tokenA + "y");
    ASSERT_TRUE(view_testing::tap(text) && text->isFirstResponder());
    // The caret is behind "x[笑", so the backspace asks to remove the unit at 2. That lies inside
    // the token covering 1 to 4, which goes as a whole and leaves the caret at 1.
    text->setSelectedRange({3, 0});
    QTest::keyClick(text->editor(), Qt::Key_Backspace);
    EXPECT_EQ(text->text(), QStringLiteral("xy"));
    EXPECT_EQ(text->selectedRange(), (TextRange{1, 0}));

    // A selection is deleted by the text view itself.
    text->setText("x" + tokenA + "y");
    // Covers "x[笑", three units, so the delegate lets the text view delete exactly those and the
    // rest of the token stays behind as plain text.
    text->setSelectedRange({0, 3});
    QTest::keyClick(text->editor(), Qt::Key_Backspace);
    EXPECT_EQ(text->text(), tokenA.mid(2) + "y");

    // An emoji outside the basic plane goes whole, not half of its pair.
    text->setText(QStringLiteral("ab\U0001F600"));
    ASSERT_TRUE(view_testing::tap(deleteOnFirstPage()));
    EXPECT_EQ(text->text(), QStringLiteral("ab"));
    EXPECT_EQ(text->selectedRange(), (TextRange{2, 0}));

    text->setText(QString());
    // Deleting from an empty text must leave it empty.
    board->faceDeletBtnClick();
    EXPECT_EQ(text->text(), QString());
    ASSERT_TRUE(view_testing::tap(board->faceBoardView()->sendButton));
    // The press reaches the host even with no text; the board does not hold it back.
    EXPECT_EQ(bar.sends, 1);
}

TEST_F(FaceBoardTest, EmojiButtonTogglesTheBoardAndSwapsItForTheKeyboard)
{
    // The first press finds the input at rest and moves it to the board; the second finds it there
    // and moves it back.
    board->emoBtnClick();
    board->emoBtnClick();
    EXPECT_EQ(bar.moves, (QList<FakeBar::Position>{FakeBar::Position::Board, FakeBar::Position::Rest}));

    ASSERT_TRUE(view_testing::tap(text) && text->isFirstResponder());
    // The fake bar does not follow the keyboard by itself, so the position is set by hand.
    bar.position = FakeBar::Position::Keyboard;
    board->emoBtnClick();
    EXPECT_EQ(bar.iskeyAnxiao, 1);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(bar.moves.size(), 2);  // the room's keyboard-will-hide moves it
}

TEST_F(FaceBoardTest, TheRaisedBoardShowsItsColoursEmojiDotsAndSendButton)
{
    raiseBoard();
    ASSERT_TRUE(testing_support::waitForQueuedWork());  // the board's layout
    const QImage shot = Window::key()->grab().toImage();
    const qreal top = Screen::height() - FaceBoard::boardHeight();
    const auto colourAt = [&](qreal x, qreal y) { return shot.pixelColor(QPointF(x, y).toPoint()); };
    EXPECT_EQ(colourAt(2, top + 4), QColor(225, 225, 225)) << "the pages, left of the first emoji";
    EXPECT_EQ(colourAt(100, top + faceView::stripTop + 15), QColor(244, 244, 246)) << "the tab strip, right of its one tab";
    EXPECT_EQ(colourAt(Screen::width() - 50, top + faceView::stripTop + 2), QColor(59, 133, 255)) << "the send button";
    EXPECT_EQ(colourAt(4, top + faceView::stripTop + 15), QColor(211, 211, 211)) << "the selected tab, left of its picture";

    // Every emoji and each page's delete show a picture.
    const auto drawsOnThePages = [&](View *cell) {
        // Converted to window coordinates, which are those of the grabbed picture.
        const QRectF shown = cell->convertRect(cell->bounds(), nullptr);
        int differing = 0;
        // Samples every second point, one point in from the edges; more than 10 samples off the
        // page colour count as a picture.
        for (qreal x = shown.left() + 1; x < shown.right() - 1; x += 2)
            for (qreal y = shown.top() + 1; y < shown.bottom() - 1; y += 2)
                differing += colourAt(x, y) != QColor(225, 225, 225);
        return differing > 10;
    };
    // Only the first page is on screen, so only its emoji can be checked by pixels; the loop over
    // all tags below checks just that each has an image.
    for (int tag = 1; tag <= FaceBoard::emojiPerPage - 1; ++tag)
        EXPECT_TRUE(drawsOnThePages(emoji(tag))) << tag;
    EXPECT_TRUE(drawsOnThePages(deleteOnFirstPage()));
    for (int tag = 1; tag <= FaceBoard::emojiCount; ++tag)
        EXPECT_FALSE(emoji(tag)->currentImage().isNull()) << tag;

    // The dots: the first blue, the three others grey.
    const QRectF dots = board->pageControl()->convertRect(board->pageControl()->bounds(), nullptr);
    EXPECT_EQ(dots.top(), top + 163);
    QList<QColor> seen;
    // Half-point steps avoid jumping over a small dot. Other colours are ignored and repeats are
    // merged, so the three grey dots in a row leave a single grey entry after the blue one.
    for (qreal x = dots.left(); x < dots.right(); x += 0.5) {
        const QColor colour = colourAt(x, dots.center().y());
        if ((colour == QColor(59, 133, 255) || colour == QColor(197, 197, 197)) && (seen.isEmpty() || seen.last() != colour))
            seen.append(colour);
    }
    EXPECT_EQ(seen, (QList<QColor>{QColor(59, 133, 255), QColor(197, 197, 197)}));
}

}  // namespace
