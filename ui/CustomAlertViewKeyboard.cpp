// Keyboard handling of the mute pop-up.
#include "ui/CustomAlertView.h"

#include "platform/views/Animation.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "ui/JinYanView.h"

#include <QVariantMap>

// The keyboard notifications are not tied to one field, so the first-responder test keeps the
// pop-up still while some other field is being edited.
bool CustomAlertView::isEditingMuteReason() const
{
    return m_jinYanView && m_jinYanView->liYouTextView && m_jinYanView->liYouTextView->isFirstResponder();
}

void CustomAlertView::keyboardWillShow(const QVariant &userInfo)
{
    if (isEditingMuteReason())
        dealKeyboardFrame(userInfo);
}

void CustomAlertView::keyboardWillHide(const QVariant &userInfo)
{
    if (isEditingMuteReason())
        dealKeyboardFrameAA(userInfo);
}

// The view rests centred, so the gap below it is half the free height, and adding that gap sets
// its bottom edge on the keyboard. With a screen of 800, a view of 440 and a keyboard top at 500,
// the shift is 500 - 800 + 180 = -120, and the bottom edge moves from 620 to 500.
void CustomAlertView::dealKeyboardFrame(const QVariant &userInfo)
{
    moveJinYanView(userInfo, (Screen::height() - m_jinYanView->frame().height()) * 0.5);
}

// A hidden keyboard whose end frame starts at the screen's bottom edge gives 800 - 800 + 0 = 0,
// which puts the view back at its resting place.
void CustomAlertView::dealKeyboardFrameAA(const QVariant &userInfo) { moveJinYanView(userInfo, 0); }

// Translates the mute view by (keyboard top - screen height) + extra, over
// the keyboard's own duration.
void CustomAlertView::moveJinYanView(const QVariant &userInfo, qreal extra)
{
    if (!m_jinYanView)
        return;
    const QVariantMap info = userInfo.toMap();
    const float duration = info.value(Keyboard::animationDurationKey).toFloat();
    const qreal shift = info.value(Keyboard::frameEndKey).toRectF().top() - Screen::height() + extra;
    const QPointer<JinYanView> view = m_jinYanView;
    Animation::animate(view, duration, [view, shift] { view->setTransform(QTransform::fromTranslate(0, shift)); });
}
