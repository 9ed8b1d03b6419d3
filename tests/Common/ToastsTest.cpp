/*
 * Shows the app's toasts on a hand-driven clock and finds them again by their text in the view
 * tree. The four calls share two places: showAlert and showNoNetWorkView use one, the two sign-in
 * toasts the other, and a new toast replaces the one in its place. The tests check sizes,
 * positions and the moment of removal without real waiting.
 */
#include "Common/Common.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>


namespace {

// The toast is the view around the label, so its frame can be measured; null means that no label
// has this text or that it is not shown.
View *toastShowing(const QString &text)
{
    Label *label = view_testing::findLabel(text);
    return label && view_testing::isShown(label) ? label->superview() : nullptr;
}

QPointF windowCentre() { return Window::key()->bounds().center(); }

// Every removal a test asks for comes 1.5 s after its toast and takes off
// whatever the slot holds then: a test lets its own come before it ends.
class Toasts : public ::testing::Test {
protected:
    void TearDown() override { clock.advance(1600); }

    ManualClock clock;
};

}  // namespace

TEST_F(Toasts, ASecondToastOfTheSlotShowsItsOwnTextForItsOwnSecondAndAHalf)
{
    Common::showNoNetWorkView(QStringLiteral("网络不给力"));
    View *toast = toastShowing(QStringLiteral("网络不给力"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->frame().size(), QSizeF(150, 40));
    EXPECT_EQ(toast->center(), windowCentre());

    // Counted from the first toast, its removal is due at 1500 ms. The second comes at 1000 and is
    // due at 2500: the steps below look at 1500, 2499 and 2500.
    clock.advance(1000);
    Common::showNoNetWorkView(QStringLiteral("第二条"));
    EXPECT_NE(toastShowing(QStringLiteral("第二条")), nullptr) << "the member reads the latest reason";
    EXPECT_EQ(toastShowing(QStringLiteral("网络不给力")), nullptr);

    clock.advance(500);
    EXPECT_NE(toastShowing(QStringLiteral("第二条")), nullptr) << "the first call's removal leaves the second toast";
    clock.advance(999);
    EXPECT_NE(toastShowing(QStringLiteral("第二条")), nullptr);
    clock.advance(1);
    EXPECT_EQ(toastShowing(QStringLiteral("第二条")), nullptr) << "removed 1.5 s after the second call";
}

TEST_F(Toasts, ShapesAndPlacesOfTheFourToasts)
{
    const QString longText = QStringLiteral("这是一条很长的提示文字，需要好几行才能放得下，所以提示框会随着行数变高。");
    Common::showAlert(longText);
    View *alert = toastShowing(longText);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->frame().width(), 250);
    EXPECT_GT(alert->frame().height(), 60) << "several lines";
    Common::showNoNetWorkView(QStringLiteral("短"));
    EXPECT_EQ(toastShowing(longText), nullptr) << "the long slot shows the latest text";
    EXPECT_EQ(toastShowing(QStringLiteral("短"))->frame().size(), QSizeF(150, 40));
    // Puts the long toast back, so that the hiding call at the end has one to take off.
    Common::showAlert(longText);
    alert = toastShowing(longText);
    ASSERT_NE(alert, nullptr);

    Common::showLoginSuccView(QStringLiteral("登录成功"));
    View *success = toastShowing(QStringLiteral("登录成功"));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->frame().size(), QSizeF(150, 30));
    // y grows downwards, so this is 90 above the centre.
    EXPECT_EQ(success->center(), windowCentre() - QPointF(0, 90));
    Common::showLoginXmppSuccView(QStringLiteral("连接成功"));
    EXPECT_EQ(toastShowing(QStringLiteral("登录成功")), nullptr);
    View *connected = toastShowing(QStringLiteral("连接成功"));
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->center(), windowCentre() - QPointF(0, 20));
    EXPECT_EQ(connected->frame().size(), QSizeF(90, 30));

    // The clock has not moved, so the toasts go by these two calls, one for each place, and not by
    // their timed removal.
    Common::unShowNoNetWork();
    Common::unShowLoginSuccView();
    EXPECT_EQ(toastShowing(longText), nullptr);
    EXPECT_EQ(toastShowing(QStringLiteral("连接成功")), nullptr);
}
