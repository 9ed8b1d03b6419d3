/*
 * Checks emoji face editing on two levels: the pure function that removes a token or a single unit
 * from a string, and a live board wired to a text view in the key window. The fixture routes
 * one-unit backspaces from the text view into the board, so the delete button and the keyboard are
 * both checked against whole-token removal. A fake host records what the board asks of its
 * surroundings and feeds back the input position that the board reads on its next click. Text
 * positions are UTF-16 units, as in QString.
 */
#include "chatroom/views/ChatRoomFaceBoard.h"
#include "ui/FaceTextEditing.h"
#include "ui/faceView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/WPPageControl.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Four units long: the brackets plus two characters. The positions and caret values in the tests
// below depend on that length.
const QString tokenA = QStringLiteral("[笑1]");  // key "001"

TEST(FaceTextEditingTest, DeletionTakesAWholeTokenAndOtherwiseOneUnit)
{
    const QStringList tokens = FaceMap::faceMapCh().tokens;
    ASSERT_EQ(tokens.size(), 108);
    // The token cases mean nothing unless this token is in the list, so the test stops here if it
    // is missing.
    ASSERT_TRUE(tokens.contains(tokenA));
    struct Case {
        const char *name;
        QString text;
        // Index of the unit to delete, not the caret after it: a backspace with the caret at 6
        // arrives as position 5.
        int position;
        // The remaining text and the new caret, or nullopt when no unit exists at the position.
        std::optional<FaceTextEdit> expected;
    };
    const QString A = tokenA;
    // In "x" + A + "y" the token fills indexes 1 to 4. Position 2 falls inside it, so all four
    // units go and the caret lands at 1, where the token began; position 5 is the "y", so only
    // that goes.
    const QList<Case> cases = {
        {"token at the end", "ab" + A, 5, FaceTextEdit{"ab", 2}},
        {"bracketed text that is no token loses its bracket", "ab[Z]", 4, FaceTextEdit{"ab[Z", 4}},
        {"plain character after a token", "x" + A + "y", 5, FaceTextEdit{"x" + A, 5}},
        {"inside a token", "x" + A + "y", 2, FaceTextEdit{"xy", 1}},
        {"on the opening bracket", "x" + A + "y", 1, FaceTextEdit{"xy", 1}},
        {"after a token and a stray bracket", A + "]", 4, FaceTextEdit{A, 4}},
        {"plain text", "abc", 1, FaceTextEdit{"ac", 1}},
        {"bracket only after the position", "a[b", 0, FaceTextEdit{"[b", 0}},
        {"surrogate pair counts two units", "😀" + A, 5, FaceTextEdit{"😀", 2}},
        {"low half of a pair", "a😀", 2, FaceTextEdit{QString("a") + QChar(0xD83D), 2}},
        {"inside a non-token", "x[ab]y", 2, FaceTextEdit{"x[b]y", 2}},
        {"at the end of the text", "ab", 2, std::nullopt},
        {"before the text", "ab", -1, std::nullopt},
        {"empty text", "", 0, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backFaceWithLocation(c.text, c.position, tokens), c.expected) << c.name;
}

class FakeBar : public FaceBoardHost {
public:
    Position inputPosition() const override { return position; }
    // Updating position as well as logging the move is what lets a second emoji click see the
    // board as raised and ask for Rest.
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
        // Process-wide switch, so TearDown must turn it off again for later tests.
        Animation::setInstant(true);
        screen = new ViewController;
        screen->view()->setBackgroundColor(Color::white());
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        text = new TextView(QRectF(73, 400, Screen::width() - 128, 36));
        screen->view()->addSubview(text);
        board = new ChatRoomFaceBoard(screen->view(), text, &bar);
        // The room's delegate: one backspace deletes through the board.
        text->setShouldChangeText([this](int start, int length, const QString &replacement) {
            // Selections, replacements and uncommitted input-method text are left to the text
            // view.
            if (length != 1 || !replacement.isEmpty() || text->hasMarkedText())
                return true;
            // The board has already edited the text by the time this returns false; returning true
            // would let the text view delete once more.
            board->backFaceWithLocation(start);
            return false;
        });
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        Animation::setInstant(false);
    }
    Button *emoji(int tag) const
    {
        // The cast is unchecked but keeps a null result null, so callers can test for a missing
        // tag.
        return static_cast<Button *>(board->faceBoardView()->scrollView->viewWithTag(tag));
    }
    Button *deleteOnFirstPage() const
    {
        // Delete buttons carry tag 0, unlike emoji, whose tags start at 1; the x limit keeps the
        // search to page one.
        for (View *child : board->faceBoardView()->scrollView->subviews())
            if (child->tag() == 0 && child->frame().x() < Screen::width())
                return qobject_cast<Button *>(child);
        return nullptr;
    }
    // The board starts with its top at the screen's bottom edge, so it has to be moved into view
    // before its buttons can be tapped.
    void raiseBoard()
    {
        const qreal height = ChatRoomFaceBoard::boardHeight();
        board->faceBoardView()->setFrame(QRectF(0, Screen::height() - height, Screen::width(), height));
    }

    FakeBar bar;
    ViewController *screen = nullptr;
    TextView *text = nullptr;
    ChatRoomFaceBoard *board = nullptr;
};

TEST_F(FaceBoardTest, BoardHasFourPagesOfEmojiADeleteOnEachAndOneTab)
{
    faceView *face = board->faceBoardView();
    EXPECT_EQ(face->frame(), QRectF(0, Screen::height(), Screen::width(), 210));
    EXPECT_EQ(face->scrollView->contentSize().width(), Screen::width() * 4);
    EXPECT_EQ(board->faceSendArray().size(), 108);
    EXPECT_EQ(board->gifPageCount(), 0);
    // The first and last emoji, and the pair on either side of the first page break.
    for (int tag : {1, 27, 28, 108})
        ASSERT_NE(emoji(tag), nullptr) << tag;
    // Seven columns by four rows give 28 cells, 27 for emoji and one for delete, so 108 emoji fill
    // four pages. Tag 27 has index 26 = 3 * 7 + 5, hence row 3, column 5; tag 28 opens the second
    // page.
    const qreal cell = (Screen::width() - 12) / 7;
    EXPECT_EQ(emoji(28)->frame(), QRectF(6 + Screen::width(), 8, cell, 40));
    EXPECT_EQ(emoji(27)->frame(), QRectF(6 + 5 * cell, 8 + 3 * 40, cell, 40));
    EXPECT_EQ(board->pageControl()->numberOfPages(), 4);
    EXPECT_FALSE(board->pageControl()->isUserInteractionEnabled());

    const QList<View *> tabs = face->smallScrollView->subviews();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs[0]->tag(), ChatRoomFaceBoard::firstTabTag);
    EXPECT_EQ(tabs[0]->backgroundColor(), Color::rgb(211, 211, 211));
    // Paging never picks another tab; the tab brings back page 0.
    face->scrollView->setContentOffset(QPointF(Screen::width() * 3, 0));
    EXPECT_EQ(board->pageControl()->currentPage(), 3);
    board->changeImageType(static_cast<Button *>(tabs[0]), 0);
    EXPECT_EQ(board->currentIndex(), 0);
    EXPECT_EQ(face->scrollView->contentOffset().x(), 0);
}

TEST_F(FaceBoardTest, EmojiAppendAtTheEndAndDeleteWholeFromTheBoardAndTheKeyboard)
{
    raiseBoard();
    text->setText(QStringLiteral("ab"));
    // The caret sits between "a" and "b" to show that an emoji goes to the end of the text
    // regardless, with the caret following to 2 + 4 = 6.
    text->setSelectedRange({1, 0});
    ASSERT_TRUE(view_testing::tap(emoji(1)));
    EXPECT_EQ(text->text(), "ab" + tokenA);
    EXPECT_EQ(text->selectedRange(), (TextRange{6, 0}));

    ASSERT_TRUE(view_testing::tap(deleteOnFirstPage()));
    EXPECT_EQ(text->text(), QStringLiteral("ab"));

    // A backspace just after the token's first letter takes the whole token.
    text->setText("x" + tokenA + "y");
    ASSERT_TRUE(view_testing::tap(text) && text->isFirstResponder());
    // Caret 3 makes the backspace arrive as start 2, length 1, which is inside the token at 1 to
    // 4.
    text->setSelectedRange({3, 0});
    QTest::keyClick(text->editor(), Qt::Key_Backspace);
    EXPECT_EQ(text->text(), QStringLiteral("xy"));
    EXPECT_EQ(text->selectedRange(), (TextRange{1, 0}));

    // A selection is deleted by the text view itself.
    text->setText("x" + tokenA + "y");
    // Three selected units fail the delegate's length check, so the token is cut apart and its
    // last two units stay.
    text->setSelectedRange({0, 3});
    QTest::keyClick(text->editor(), Qt::Key_Backspace);
    EXPECT_EQ(text->text(), tokenA.mid(2) + "y");

    // Deleting from empty text must leave it empty.
    text->setText(QString());
    board->faceDeletBtnClick();
    EXPECT_EQ(text->text(), QString());
    ASSERT_TRUE(view_testing::tap(board->faceBoardView()->sendButton));
    EXPECT_EQ(bar.sends, 1);
}

TEST_F(FaceBoardTest, EmojiButtonTogglesTheBoardAndSwapsItForTheKeyboard)
{
    board->emoBtnClick();
    board->emoBtnClick();
    EXPECT_EQ(bar.moves, (QList<FakeBar::Position>{FakeBar::Position::Board, FakeBar::Position::Rest}));

    ASSERT_TRUE(view_testing::tap(text) && text->isFirstResponder());
    // Set by hand because the fake does not follow the keyboard; the board reads it to choose
    // between swapping and toggling.
    bar.position = FakeBar::Position::Keyboard;
    board->emoBtnClick();
    EXPECT_EQ(bar.iskeyAnxiao, 1);
    EXPECT_FALSE(text->isFirstResponder());
    // Still the two moves from the toggle above.
    EXPECT_EQ(bar.moves.size(), 2);  // the room's keyboard-will-hide moves it
}

TEST_F(FaceBoardTest, ShotOfTheBoard)
{
    raiseBoard();
    // Calls the handler directly instead of tapping, then lets the event loop run before the
    // picture is saved; no result is compared here.
    board->faceButton(emoji(5));
    testing_support::spin(50);
    view_testing::saveShot(QStringLiteral("emoji_board"));
}

}  // namespace
