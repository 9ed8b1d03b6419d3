#pragma once
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

namespace alert_testing {

// The texts of the labels on the app's alert on screen (title first); none without one.
inline QStringList alertLabels()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    if (!alert->blackView())
        return {};
    QStringList texts;
    for (View *view : view_testing::findViews([](View *view) { return qobject_cast<Label *>(view) != nullptr; }))
        if (view->isDescendantOf(alert->tishiImag()))
            texts << static_cast<Label *>(view)->text();
    return texts;
}

// Presses the OK of the alert shown and waits until it has gone (and its
// block has run); false when no alert stood.
inline bool pressOk()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    const QPointer<View> shown = alert->blackView();
    if (!shown)
        return false;
    alert->DetermineTishi();
    return testing_support::waitUntil([&shown] { return shown.isNull(); });
}

// Presses OK until no alert is left, waiting out a closing one.
inline void closeAlerts()
{
    while (pressOk()) {
    }
}

// Cancels every alert, the one shown and those waiting, and waits until none stands.
inline void cancelAlerts()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    testing_support::waitUntil([alert] {
        if (alert->blackView())
            alert->cancelBtnClick();
        return !alert->blackView();
    });
}

}  // namespace alert_testing

// A window with one screen whose button counts its taps, and the shared
// alert cleared before and after each test.
class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        auto *screen = new ViewController;
        screenButton = new Button(QRectF(0, 0, 375, 667));
        screenButton->setTitle(QStringLiteral("screen"));
        screenButton->setAction([this] { ++screenTaps; });
        screen->view()->addSubview(screenButton);
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        alert_testing::closeAlerts();
    }
    void TearDown() override
    {
        Animation::setInstant(true);
        alert_testing::closeAlerts();
    }

    static CustomAlertView *alert() { return CustomAlertView::sharedAlert(); }

    // An OK block that records its alert's name and the text it was given.
    CustomAlertView::OkBlock recorder(const QString &name)
    {
        return [this, name](const QString &text) { ran << name + QLatin1Char(':') + text; };
    }

    Button *screenButton = nullptr;
    int screenTaps = 0;
    QStringList ran;
};
