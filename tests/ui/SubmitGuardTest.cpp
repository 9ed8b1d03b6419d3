#include "platform/core/ManualClock.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "ui/SubmitGuard.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

const QString normalLook = QStringLiteral("img_xgzl_bangding");
const QString greyLook = QStringLiteral("img_xgzl_bangding_hui");

// A submit button on a shown screen that counts its taps.
struct SubmitScreen {
    SubmitScreen()
    {
        auto *screen = new ViewController;
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        button = new Button(QRectF(40, 300, 295, 44));
        button->setTitle(QStringLiteral("submit"));
        button->setBackgroundImage(Images::named(normalLook));
        button->setAction([this] { ++taps; });
        screen->view()->addSubview(button);
        guard = new SubmitGuard(button);
    }
    QString look() const { return Images::nameOf(button->backgroundImage()); }

    Button *button;
    SubmitGuard *guard;
    int taps = 0;
};

}  // namespace

TEST(SubmitGuardTest, TheButtonIsGreyAndDeafUntilSevenSecondsHavePassed)
{
    ManualClock clock;
    SubmitScreen form;
    form.guard->start(greyLook, normalLook);
    EXPECT_EQ(form.look(), greyLook);

    clock.advance(SubmitGuard::reEnableMs - 1);
    view_testing::tap(form.button);
    EXPECT_EQ(form.taps, 0);
    EXPECT_EQ(form.look(), greyLook);

    clock.advance(1);
    EXPECT_EQ(form.look(), normalLook);
    view_testing::tap(form.button);
    EXPECT_EQ(form.taps, 1);
}

TEST(SubmitGuardTest, AReplyThatCancelsLeavesTheButtonToTheForm)
{
    ManualClock clock;
    SubmitScreen cancelled;
    cancelled.guard->start(greyLook, normalLook);
    clock.advance(3000);
    cancelled.guard->cancelPending();
    clock.advance(SubmitGuard::reEnableMs);
    EXPECT_FALSE(cancelled.button->isUserInteractionEnabled());
    EXPECT_EQ(cancelled.look(), greyLook);

    cancelled.guard->release();
    EXPECT_TRUE(cancelled.button->isUserInteractionEnabled());
    EXPECT_EQ(cancelled.look(), normalLook);
}

TEST(SubmitGuardTest, AButtonBackEarlyKeepsWhatTheFormGaveItWhenTheReEnableFalls)
{
    ManualClock clock;
    SubmitScreen form;
    form.guard->start(greyLook, normalLook);
    // The form brought the button back by itself with another look.
    form.button->setBackgroundImage(Images::named(QStringLiteral("img_xgzl_queding")));
    form.button->setUserInteractionEnabled(true);
    clock.advance(SubmitGuard::reEnableMs);
    EXPECT_EQ(form.look(), QStringLiteral("img_xgzl_queding"));
}

TEST(SubmitGuardTest, AReleaseThenANewSubmitWaitsAFullSevenSecondsAgain)
{
    ManualClock clock;
    SubmitScreen form;
    form.guard->start(greyLook, normalLook);
    clock.advance(5000);
    form.guard->release();
    form.guard->start(greyLook, normalLook);
    clock.advance(SubmitGuard::reEnableMs - 1);
    EXPECT_FALSE(form.button->isUserInteractionEnabled());
    clock.advance(1);
    EXPECT_TRUE(form.button->isUserInteractionEnabled());
}

TEST(SubmitGuardTest, AButtonGoneBeforeTheReEnableTakesTheGuardWithIt)
{
    ManualClock clock;
    SubmitScreen form;
    QPointer<SubmitGuard> guard = form.guard;
    form.guard->start(greyLook, normalLook);
    delete form.button;
    EXPECT_TRUE(guard.isNull());
    clock.advance(SubmitGuard::reEnableMs);
}
