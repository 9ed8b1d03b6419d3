#pragma once
#include <QObject>
#include <QString>

class Button;
class DispatchTimer;

// Keeps a form's submit button from sending twice: once the form's checks
// pass, the button shows its grey picture and refuses touches; 7.0 s later
// (on the timer queue, so a held clock moves it) it works again unless
// something brought it back first. Lives as a child of its button.
class SubmitGuard : public QObject {
    Q_OBJECT
public:
    static constexpr int reEnableMs = 7000;

    explicit SubmitGuard(Button *button);

    // Greys the button with `greyImage` and schedules activateButton();
    // `normalImage` is what the button shows again once it works.
    void start(const QString &greyImage, const QString &normalImage);
    // Greys the button as start() does, with no re-enable: it works again
    // only at release(), once its request has answered or failed.
    void hold(const QString &greyImage, const QString &normalImage);
    // While the button refuses touches: its normal picture back and touches
    // taken again. Otherwise nothing.
    void activateButton();
    // The pending re-enable is dropped (a reply arrived); the form decides
    // when the button works again.
    void cancelPending();
    // A reply arrived and the button works again at once.
    void release();

private:
    Button *m_button;
    DispatchTimer *m_reEnable;
    QString m_normalImage;
};
