/*
 * Checks a guard that disables a submit button while a request is running. Holding greys the
 * button and blocks its taps, releasing restores both, and the guard respects changes made to the
 * button in between.
 */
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
        // Not deleted by this struct: the guard's life is tied to the button, as the last test
        // shows.
        guard = new SubmitGuard(button);
    }
    QString look() const { return Images::nameOf(button->backgroundImage()); }

    Button *button;
    SubmitGuard *guard;
    int taps = 0;
};

}  // namespace

TEST(SubmitGuardTest, TheButtonIsGreyAndDeafUntilItsRequestIsOverHoweverLongItTakes)
{
    ManualClock clock;
    SubmitScreen form;
    form.guard->hold(greyLook, normalLook);
    EXPECT_EQ(form.look(), greyLook);

    // A whole minute passes to show that no timeout brings the button back; only the release does.
    clock.advance(60000);
    view_testing::tap(form.button);
    EXPECT_EQ(form.taps, 0);
    EXPECT_EQ(form.look(), greyLook);

    form.guard->release();
    EXPECT_EQ(form.look(), normalLook);
    view_testing::tap(form.button);
    EXPECT_EQ(form.taps, 1);
}

TEST(SubmitGuardTest, AButtonTheFormBroughtBackKeepsWhatTheFormGaveIt)
{
    SubmitScreen form;
    form.guard->hold(greyLook, normalLook);
    // The form changes the picture and enables the button itself before the release, which then
    // must not put the normal look over it.
    form.button->setBackgroundImage(Images::named(QStringLiteral("img_xgzl_queding")));
    form.button->setUserInteractionEnabled(true);
    form.guard->release();
    EXPECT_EQ(form.look(), QStringLiteral("img_xgzl_queding"));
}

TEST(SubmitGuardTest, AButtonGoneTakesTheGuardWithIt)
{
    SubmitScreen form;
    // A QPointer turns null when its object is destroyed, so it can be checked after the delete,
    // where a plain pointer could not.
    QPointer<SubmitGuard> guard = form.guard;
    form.guard->hold(greyLook, normalLook);
    delete form.button;
    EXPECT_TRUE(guard.isNull());
}
