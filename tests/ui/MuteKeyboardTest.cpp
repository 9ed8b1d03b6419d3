/*
 * Checks how the mute pop-up gives way to the on-screen keyboard. It is moved by a vertical
 * transform while its own reason text is edited, and stays where it is when some other field is
 * edited. SetUp opens the pop-up with no block and puts a second field on the key window; the
 * tests then tap one of the two and compare shift() during editing and after it.
 */
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "tests/ui/AlertTesting.h"

#include <QApplication>

// The mute pop-up open, and a text field of the screen beside it.
class MuteKeyboardTest : public AlertTest {
protected:
    void SetUp() override
    {
        AlertTest::SetUp();
        alert()->jinYanView(QString(), QStringLiteral("小明"), QStringLiteral("xiaoming"), {});
        muteView = alert()->jinYanView();
        ASSERT_NE(muteView, nullptr);
        otherField = new TextField(QRectF(20, 20, 200, 30));
        Window::key()->addSubview(otherField);
    }
    void TearDown() override
    {
        // Editing ends before the fields go, so the keyboard is down for the next test.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        alert()->jinYanCancelBtnClicked();
        delete otherField;
        AlertTest::TearDown();
    }

    // Zero means the pop-up stands where it was laid out; the keyboard moves it through the
    // transform alone.
    qreal shift() const { return muteView->transform().dy(); }

    view_testing::OnScreenKeyboard keyboard;
    JinYanView *muteView = nullptr;
    TextField *otherField = nullptr;
};

TEST_F(MuteKeyboardTest, ReasonEditingRestsTheMuteViewOnTheKeyboardAndPutsItBack)
{
    ASSERT_TRUE(view_testing::tap(muteView->liYouTextView));
    ASSERT_TRUE(muteView->liYouTextView->isFirstResponder());
    // frame() is taken as the place without the transform, so the shift is added by hand to get
    // the bottom edge the member sees.
    EXPECT_EQ(muteView->frame().translated(0, shift()).bottom(), Screen::height() - Keyboard::height());

    muteView->liYouTextView->resignFirstResponder();
    EXPECT_EQ(shift(), 0);
}

TEST_F(MuteKeyboardTest, EditingAnotherFieldMovesNothing)
{
    ASSERT_TRUE(view_testing::tap(otherField));
    ASSERT_TRUE(otherField->isFirstResponder());
    EXPECT_EQ(shift(), 0);
    otherField->resignFirstResponder();
    EXPECT_EQ(shift(), 0);
}
