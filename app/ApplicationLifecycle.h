#pragma once
#include <QObject>

class QWidget;

// Tells the application delegate, and then every observer of the
// notifications "UIApplicationDidEnterBackgroundNotification" and
// "UIApplicationWillEnterForegroundNotification", when the app goes to the
// background (its window minimised, or the system suspending or hiding the
// app) and when it comes back.
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    explicit ApplicationLifecycle(QWidget *window);

    void enterBackground();
    void enterForeground();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_inBackground = false;
};
