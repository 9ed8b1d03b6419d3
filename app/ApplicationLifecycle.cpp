/*
 * Merges two sources, the window's minimise events and Qt's application state, into one background
 * flag. Both sources can report the same move, so the flag lets each crossing through once. On a
 * crossing the delegate is called first and the notification posted after it.
 */
#include "app/ApplicationLifecycle.h"

#include "app/AppDelegate.h"
#include "platform/core/NotificationCenter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

ApplicationLifecycle::ApplicationLifecycle(QWidget *window) : QObject(window)
{
    window->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // ApplicationInactive matches neither branch, so merely losing the focus does not count as
        // going to the background.
        if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
            enterBackground();
        else if (state == Qt::ApplicationActive)
            enterForeground();
    });
}

bool ApplicationLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (static_cast<QWidget *>(watched)->isMinimized())
            enterBackground();
        else
            enterForeground();
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationLifecycle::enterBackground()
{
    if (m_inBackground)
        return;
    // Set before the calls below, so that a second report arriving during them returns at once.
    m_inBackground = true;
    AppDelegate::shared()->applicationDidEnterBackground();
    NotificationCenter::defaultCenter().post(QStringLiteral("UIApplicationDidEnterBackgroundNotification"));
}

void ApplicationLifecycle::enterForeground()
{
    if (!m_inBackground)
        return;
    m_inBackground = false;
    AppDelegate::shared()->applicationWillEnterForeground();
    NotificationCenter::defaultCenter().post(QStringLiteral("UIApplicationWillEnterForegroundNotification"));
}
