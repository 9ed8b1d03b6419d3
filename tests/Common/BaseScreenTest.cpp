/*
 * Checks the shared screen base class, its keyboard dismissal and the image scaling used for
 * navigation bars. MenuScreen fills a FatherViewController with both menu buttons, a title
 * picture, a text field and a counting button. One test reads its frames directly, while two push
 * it onto a pan-back navigation controller, wait until it is shown, then tap it and pop it. Screen
 * height, the notification center and keyboard focus are shared between tests, so each test that
 * changes them restores them or compares against counts taken beforehand.
 */
#include "Common/CustomNavigationBarController.h"
#include "Common/DismissKeyboard.h"
#include "Common/FatherViewController.h"
#include "Common/ImageScale.h"
#include "Common/LCPanNavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/PanBackWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

namespace {

// A screen with both menu buttons that counts their taps.
class MenuScreen : public FatherViewController {
public:
    int left = 0;
    int right = 0;
    // Both this and control stay null until viewDidLoad() has run, so a test must have the view
    // loaded before using them.
    TextField *field = nullptr;
    Button *control = nullptr;
    int controlTaps = 0;

protected:
    void viewDidLoad() override
    {
        FatherViewController::viewDidLoad();
        setNavLeftMenuBtn(QStringLiteral("back"));
        setNavRightMenuBtn(QStringLiteral("back"));
        setNavTitleImg(QStringLiteral("navback"));
        field = new TextField(QRectF(20, 200, 335, 40));
        view()->addSubview(field);
        control = new Button(QRectF(20, 300, 335, 44));
        control->setTitle(QStringLiteral("确定"));
        control->setAction([this] { ++controlTaps; });
        view()->addSubview(control);
        setupForDismissKeyboard(this);
    }
    void leftMenuBtnClick() override { ++left; }
    void rightMenuBtnClick() override { ++right; }
};

// Looks only at direct subviews and returns the first button with exactly this frame, or null. The
// tests find the menu buttons this way because the screen's accessors give the image views, not
// the buttons over them.
Button *buttonAt(View *parent, const QRectF &frame)
{
    for (View *view : parent->subviews())
        if (auto *button = qobject_cast<Button *>(view); button && button->frame() == frame)
            return button;
    return nullptr;
}

}  // namespace

TEST(BaseScreen, NavigationViewFitsTheScreen)
{
    for (bool tall : {false, true}) {
        // Set before the screen is built, since the frames and the background picture are chosen
        // by it.
        Screen::setTall(tall);
        MenuScreen screen;
        // Asking for the view is what loads it; the bar's parts checked below are made in
        // viewDidLoad().
        screen.view();
        const qreal top = tall ? 40 : 20;
        EXPECT_EQ(screen.navigationView()->frame(), QRectF(0, 0, 375, tall ? 88 : 82));
        // The background has to be the first subview, so that the buttons and title lie above it.
        auto *background = qobject_cast<ImageView *>(screen.navigationView()->subviews().first());
        EXPECT_EQ(background->image().text("name"), tall ? QStringLiteral("navback_iphonex") : QStringLiteral("navback"));
        EXPECT_EQ(screen.leftMenuImgView()->frame(), QRectF(0, top, 44, 44));
        EXPECT_EQ(screen.rightMenuImgView()->frame(), QRectF(331, top, 44, 44));
        // Centred in both directions: 149 + 77 + 149 = 375 across, and 30 + 12 = 42 is also the
        // middle of the 44-point buttons that start at 20. On a tall screen both middles are at
        // 62.
        EXPECT_EQ(screen.titleImg()->frame(), QRectF(149, tall ? 50 : 30, 77, 24));
        EXPECT_TRUE(buttonAt(screen.navigationView(), QRectF(0, top, 44, 44)));
    }
    // The height is a global setting, and the later tests expect buttons at y = 20.
    Screen::setTall(false);
}

TEST(BaseScreen, MenuButtonsRunTheScreensActions)
{
    LCPanNavigationController *navigation = common_testing::installPanBackRoot();
    auto *screen = new MenuScreen;
    navigation->pushViewController(screen, false);
    // Taps need a view that is really on screen, so nothing is tapped before this holds.
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(screen->view()); }));
    view_testing::saveShot(QStringLiteral("pushed_base_screen"));

    Button *left = buttonAt(screen->navigationView(), QRectF(0, 20, 44, 44));
    ASSERT_TRUE(left);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(left);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("返回")) << "the words of the picture under it";
    ASSERT_TRUE(view_testing::tap(left));
    ASSERT_TRUE(view_testing::tap(buttonAt(screen->navigationView(), QRectF(331, 20, 44, 44))));
    EXPECT_EQ(screen->left, 1);
    EXPECT_EQ(screen->right, 1);
    // The pointer clears itself when the screen is deleted, which may happen after the pop
    // returns, hence the wait. The tap counts are read before this point because the screen is
    // gone afterwards.
    QPointer<MenuScreen> popped = screen;
    navigation->popToRootViewController(false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !popped; }));
}

// Editing ends with the test, so the keyboard is down for the next one.
class BaseScreenKeyboard : public ::testing::Test {
protected:
    void TearDown() override
    {
        // TearDown() runs even when an ASSERT has ended the test early, so focus is given up on
        // that path too.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }

    view_testing::OnScreenKeyboard keyboard;
};

TEST_F(BaseScreenKeyboard, TapDismissesTheKeyboardAndObserversGoWithTheScreen)
{
    LCPanNavigationController *navigation = common_testing::installPanBackRoot();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const QString willShow = QStringLiteral("UIKeyboardWillShowNotification");
    const QString willHide = QStringLiteral("UIKeyboardWillHideNotification");
    // Other live objects may observe the same notifications, so the test compares against these
    // starting counts instead of expecting one and zero.
    const int showObservers = center.observerCount(willShow);
    const int hideObservers = center.observerCount(willHide);
    QPointer<MenuScreen> screen = new MenuScreen;
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(screen->view()); }));
    EXPECT_EQ(center.observerCount(willShow), showObservers + 1);
    EXPECT_EQ(center.observerCount(willHide), hideObservers + 1);

    // Keyboard down: the control takes the tap.
    ASSERT_TRUE(view_testing::tap(screen->control));
    EXPECT_EQ(screen->controlTaps, 1);

    ASSERT_TRUE(screen->field->becomeFirstResponder());
    ASSERT_TRUE(screen->field->isFirstResponder());
    // The point lies below the field (y 200 to 240) and the control (300 to 344), so the tap lands
    // on the bare view and not on something that handles it itself.
    view_testing::tapAt(QPointF(187, 500));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !screen->field->isFirstResponder(); }));

    navigation->popToRootViewController(false);
    // The counts below are meaningful only once the screen is really deleted, because its
    // observers leave with it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen; }));
    EXPECT_EQ(center.observerCount(willShow), showObservers);
    EXPECT_EQ(center.observerCount(willHide), hideObservers);
}

TEST(BaseScreen, ScaledImagesTakeExactlyTheSizeAskedForAtScaleOne)
{
    // One source is smaller than the target, one is wider and taller, and one already has the
    // right size.
    for (const QSize source : {QSize(10, 10), QSize(800, 200), QSize(375, 64)}) {
        QImage red(source, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // A ratio of 2 on the source shows that the result does not inherit it: 375 x 64 must be
        // real pixels at ratio 1.
        red.setDevicePixelRatio(2);
        const QImage scaled = scaleToSize(red, QSizeF(375, 64));
        EXPECT_EQ(scaled.size(), QSize(375, 64)) << source.width();
        EXPECT_EQ(scaled.devicePixelRatio(), 1.0);
        // Drawn over the whole image, corners included.
        EXPECT_EQ(scaled.pixelColor(0, 0), QColor(Qt::red)) << source.width();
        // The last pixel of a 375 x 64 image, counting from zero.
        EXPECT_EQ(scaled.pixelColor(374, 63), QColor(Qt::red)) << source.width();
    }

    // The tab navigation controller's bar background, by name from the package.
    EXPECT_EQ(Images::nameOf(CustomNavigationBarController::imageNameStringToImage(QStringLiteral("back"))),
              QStringLiteral("back"));
    CustomNavigationBarController navigation(new ViewController);
    const QImage bar = navigation.navigationBarBackgroundImage();
    EXPECT_EQ(bar.size(), QSize(375, 64));
    // The bar image still answers to its package name, although it comes back at exactly the bar's
    // size.
    EXPECT_EQ(Images::nameOf(bar), QStringLiteral("img_sj_ding_bg"));
    EXPECT_TRUE(navigation.isNavigationBarHidden());
}
