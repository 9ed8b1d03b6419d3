#pragma once
#include <QObject>
#include <QString>
#include <functional>

class Button;

// Keeps a form's submit button from sending twice: once the form's checks
// pass, the button shows its grey picture and refuses touches until its
// request has answered or failed, however long that takes. Lives as a child
// of its button.
class SubmitGuard : public QObject {
    Q_OBJECT
public:
    explicit SubmitGuard(Button *button);

    // Greys the button with `greyImage`; `normalImage` is what the button
    // shows again once it works.
    void hold(const QString &greyImage, const QString &normalImage);
    // While the button refuses touches: its normal picture back and touches
    // taken again. Otherwise nothing.
    void activateButton();
    // The request answered or failed: the button works again at once.
    void release();
    // A block that releases the button when it runs, and does nothing once
    // the guard has gone with its button.
    std::function<void()> releaseLater();

private:
    Button *m_button;
    QString m_normalImage;
};
