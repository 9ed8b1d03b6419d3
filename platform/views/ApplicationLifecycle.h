#pragma once
#include <QObject>
#include <QString>

class QWidget;

// What the application is doing: in front and taking input, in front
// without it, or in the background.
enum class ApplicationState { Active, Inactive, Background };

// The application delegate's side of the life cycle.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

// Watches the app's window and the system: when the app goes to the
// background (its window minimised, or the system suspending or hiding the
// app) and when it comes back, it tells the delegate and then every
// observer of the matching notification.
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    static const QString didEnterBackgroundNotification;   // "UIApplicationDidEnterBackgroundNotification"
    static const QString willEnterForegroundNotification;  // "UIApplicationWillEnterForegroundNotification"
    // Posted after the foreground one, once the app is in front again.
    static const QString didBecomeActiveNotification;      // "UIApplicationDidBecomeActiveNotification"

    // Lives as long as the window; the delegate must outlive it.
    ApplicationLifecycle(QWidget *window, ApplicationDelegate *delegate);

    void enterBackground();
    void enterForeground();

    // The state of the app; before a window is watched, the system's.
    static ApplicationState applicationState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApplicationDelegate *m_delegate;
    bool m_inBackground = false;
};
