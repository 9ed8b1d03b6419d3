/*
 * Turns window minimising and Qt's application state changes into one pair of background and
 * foreground transitions. Both sources call enterBackground() and enterForeground(), and
 * m_inBackground lets only the first of several equal reports through, so the delegate and then
 * the observers hear of a transition once. applicationState() reads the same flag through a static
 * pointer to the latest instance.
 */
#include "platform/views/ApplicationLifecycle.h"

#include "platform/core/NotificationCenter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<ApplicationLifecycle> &watching()
{
    static QPointer<ApplicationLifecycle> lifecycle;
    return lifecycle;
}

}  // namespace

const QString ApplicationLifecycle::didEnterBackgroundNotification =
    QStringLiteral("UIApplicationDidEnterBackgroundNotification");
const QString ApplicationLifecycle::willEnterForegroundNotification =
    QStringLiteral("UIApplicationWillEnterForegroundNotification");
const QString ApplicationLifecycle::didBecomeActiveNotification =
    QStringLiteral("UIApplicationDidBecomeActiveNotification");

ApplicationLifecycle::ApplicationLifecycle(QWidget *window, ApplicationDelegate *delegate)
    : QObject(window), m_delegate(delegate)
{
    // A later instance replaces an earlier one here; the pointer clears itself when the object is
    // destroyed.
    watching() = this;
    window->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
            enterBackground();
        else if (state == Qt::ApplicationActive)
            enterForeground();
    });
}

ApplicationState ApplicationLifecycle::applicationState()
{
    const ApplicationLifecycle *lifecycle = watching();
    // Comes before Qt's own answer, because a minimised window counts as the background whatever
    // Qt reports.
    if (lifecycle && lifecycle->m_inBackground)
        return ApplicationState::Background;
    switch (QGuiApplication::applicationState()) {
    case Qt::ApplicationActive:
        return ApplicationState::Active;
    case Qt::ApplicationInactive:
        return ApplicationState::Inactive;
    default:
        return ApplicationState::Background;
    }
}

bool ApplicationLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Maximising a window arrives here too; enterForeground() then does nothing, as the app
        // was not in the background.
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
    // Set before anyone is told, so applicationState() already gives Background inside the
    // delegate and the observers, and a repeated call returns early.
    m_inBackground = true;
    if (m_delegate)
        m_delegate->applicationDidEnterBackground();
    NotificationCenter::defaultCenter().post(didEnterBackgroundNotification);
}

void ApplicationLifecycle::enterForeground()
{
    if (!m_inBackground)
        return;
    m_inBackground = false;
    if (m_delegate)
        m_delegate->applicationWillEnterForeground();
    NotificationCenter::defaultCenter().post(willEnterForegroundNotification);
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification);
}
