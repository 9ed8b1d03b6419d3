#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class Button;
class DispatchTimer;
class Label;
class TextField;

// The get-code button of the phone forms and its 120-second code countdown.
// While no countdown runs the button works only for a number of 11
// characters; a countdown shows "120s" down to "1s" on a label laid over
// the button, then gives the button back with "获取验证码". Lives as a child
// of its button, so a countdown ends with the screen that shows it.
class CodeButton : public QObject {
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 120;

    // `number` and `code` are the form's number and SMS-code fields.
    CodeButton(Button *button, TextField *number, TextField *code);

    // YES while a code may be asked for; NO from the code reply until the countdown ends.
    bool huoqu() const { return m_huoqu; }
    Label *countdownLabel() const { return m_label; }

    // A change of either field: the number is cut to 11 characters and the
    // code to 6; a number of 11 lets the button work while no countdown runs.
    void textFieldDidChange(TextField *field);
    // The code request goes out: the empty countdown label over the button, "正在发送", no touches.
    void beginSending();
    // The code was sent: the countdown starts, its first tick at once.
    void startCountdown();
    // The code request failed or was refused: the button works again with "获取验证码".
    void sendingFailed();

private:
    void tick();
    void finish();

    Button *m_button;
    TextField *m_number;
    TextField *m_code;
    QPointer<Label> m_label;
    DispatchTimer *m_timer;
    int m_counter = 0;
    bool m_huoqu = true;
};
