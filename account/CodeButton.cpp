/*
 * Moves the get-code button between ready, sending and counting down. The form calls
 * beginSending() when the request goes out, then startCountdown() or sendingFailed() according to
 * the reply. m_huoqu is false only during a countdown, and it keeps typing in the number field
 * from waking the button early.
 */
#include "account/CodeButton.h"

#include "account/FieldPatterns.h"
#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"

namespace {

const QString readyImage = QStringLiteral("img_sjbd_huoquyanzhengma");
const QString waitingImage = QStringLiteral("img_sjbd_huoquyanzhengma-an");
const QString askTitle = QStringLiteral("获取验证码");

}  // namespace

CodeButton::CodeButton(Button *button, TextField *number, TextField *code)
    : QObject(button), m_button(button), m_number(number), m_code(code), m_timer(new DispatchTimer(1000, true, [this] { tick(); }, this))
{
    m_button->setTitle(askTitle);
    m_button->setBackgroundImage(Images::named(waitingImage));
    m_button->setUserInteractionEnabled(false);
}

void CodeButton::textFieldDidChange(TextField *field)
{
    const int limit = field == m_code ? 6 : 11;
    if (field->text().size() > limit)
        field->setText(FieldPatterns::cutToUnits(field->text(), limit));
    if (field != m_number)
        return;
    if (field->text().size() == 11) {
        // During a countdown a full number changes nothing; finish() turns the button on later.
        if (!m_huoqu)
            return;
        m_button->setUserInteractionEnabled(true);
        m_button->setBackgroundImage(Images::named(readyImage));
        return;
    }
    m_button->setUserInteractionEnabled(false);
    m_button->setBackgroundImage(Images::named(waitingImage));
}

void CodeButton::beginSending()
{
    // After a failed request the label is still there and is used again; after a finished
    // countdown it has been deleted and the QPointer is null, so a new one is made.
    if (!m_label) {
        m_label = new Label(m_button->bounds());
        m_label->setFont(Font::system(13));
        m_label->setTextColor(Color::white());
        m_label->setTextAlignment(Qt::AlignCenter);
        m_button->addSubview(m_label);
    }
    m_button->setTitle(QStringLiteral("正在发送"));
    m_button->setUserInteractionEnabled(false);
}

void CodeButton::startCountdown()
{
    m_huoqu = false;
    // The title is emptied so that it does not show beneath the seconds on the label.
    m_button->setTitle(QString());
    m_button->setBackgroundImage(Images::named(waitingImage));
    m_button->setUserInteractionEnabled(false);
    m_counter = countdownSeconds;
    // The direct call shows "120s" at once and leaves 119 in the counter. The timer then shows
    // "1s" after 119 seconds and reaches finish() after 120.
    tick();
    m_timer->start();
}

void CodeButton::sendingFailed()
{
    // The picture needs no reset, since beginSending() does not change it.
    m_button->setUserInteractionEnabled(true);
    m_button->setTitle(askTitle);
}

void CodeButton::tick()
{
    if (m_counter <= 0) {
        finish();
        return;
    }
    if (m_label)
        m_label->setText(QStringLiteral("%1s").arg(m_counter));
    --m_counter;
}

void CodeButton::finish()
{
    m_timer->stop();
    m_button->setTitle(askTitle);
    m_button->setBackgroundImage(Images::named(readyImage));
    m_button->setUserInteractionEnabled(true);
    m_huoqu = true;
    if (m_label) {
        m_label->removeFromSuperview();
        m_label->deleteLater();
    }
}
