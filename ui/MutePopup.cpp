/*
 * Puts a mute card on the shared stage and hands the member's decision to the block as duration,
 * reason and an action code. Cancel, mute and dismiss() all end in close(), which lowers the card
 * once and then clears the state. Muting reports after the card is down, while banning reports at
 * once and leaves the card up. From show() until the card is down, two keyboard observers move the
 * card while its reason field has the focus.
 */
#include "ui/MutePopup.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "ui/CardFrames.h"
#include "ui/CardStage.h"

#include <QUrl>
#include <QVariantMap>

MutePopup::MutePopup(CardStage &stage, QObject *parent) : QObject(parent), m_stage(stage) {}

void MutePopup::show(const QString &imageUrl, const QString &nickName, const QString &userStr, Block block)
{
    // A request while the stage is occupied is dropped, and its block is never called. Returning
    // before the observers are added also keeps them from being registered twice.
    if (m_stage.isOccupied())
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::willShowNotification, [this](const QVariant &info) { keyboardWillShow(info); });
    center.addObserver(this, Keyboard::willHideNotification, [this](const QVariant &info) { keyboardWillHide(info); });
    m_block = std::move(block);
    m_closing = false;

    m_card = new JinYanView;
    m_card->faceImg->setImageUrl(QUrl(imageUrl), Images::named(QStringLiteral("img_touxiang_moren")));
    m_card->nickName->setText(nickName);
    m_card->userLab->setText(QStringLiteral("用户:%1").arg(userStr));
    m_card->cancelBtn->setAction([this] { cancel(); });
    m_card->okBtn->setAction([this] { mute(); });
    m_card->blockedBtn->setAction([this] { ban(); });
    m_stage.raise(m_card, CardFrames::below(m_card), CardFrames::centredOn(m_card, Screen::bounds().center()));
}

void MutePopup::cancel() { close({}); }

void MutePopup::mute()
{
    if (!m_card)
        return;
    // The block runs only after the card has been lowered, so it holds a guarded pointer and
    // checks that the card still exists.
    const QPointer<JinYanView> content = m_card;
    close([this, content] {
        if (m_block && content)
            m_block(content->timeNum, content->liYouTextView->text(), QStringLiteral("1"));
    });
}

void MutePopup::ban()
{
    // Ignored once a close has begun. Otherwise the card stays open after the report, so a further
    // press reports again until dismiss() or another button closes it.
    if (!m_block || !m_card || m_closing)
        return;
    // A copy: the block may ask for another pop-up.
    const Block block = m_block;
    block(m_card->timeNum, m_card->liYouTextView->text(), QStringLiteral("3"));
}

void MutePopup::dismiss() { close({}); }

void MutePopup::close(std::function<void()> closed)
{
    // One close per pop-up, however often its buttons are pressed.
    if (!m_card || m_closing)
        return;
    // Set before the lowering starts, so a second press during the animation neither lowers the
    // card again nor reports twice.
    m_closing = true;
    m_card->liYouTextView->resignFirstResponder();
    m_stage.lower(m_card, [this, closed = std::move(closed)] {
        // The block reads the content, which goes with the next turn of the loop.
        if (closed)
            closed();
        m_card = nullptr;
        m_closing = false;
        // Matches the registrations in show(); left in place, they would add up with every pop-up.
        NotificationCenter::defaultCenter().removeObserver(this, Keyboard::willShowNotification);
        NotificationCenter::defaultCenter().removeObserver(this, Keyboard::willHideNotification);
    });
}

bool MutePopup::isEditingReason() const
{
    // The keyboard may have come up for another field, and then the card must not move.
    return m_card && m_card->liYouTextView && m_card->liYouTextView->isFirstResponder();
}

void MutePopup::keyboardWillShow(const QVariant &userInfo)
{
    if (isEditingReason())
        restOnKeyboard(userInfo);
}

void MutePopup::keyboardWillHide(const QVariant &userInfo)
{
    if (isEditingReason())
        putBack(userInfo);
}

void MutePopup::restOnKeyboard(const QVariant &userInfo)
{
    // Half the free height is the gap under a centred card. Adding it makes the card's lower edge
    // rest on the keyboard instead of rising by the keyboard's full height.
    if (m_card)
        moveWithKeyboard(userInfo, (Screen::height() - m_card->frame().height()) * 0.5);
}

void MutePopup::putBack(const QVariant &userInfo) { moveWithKeyboard(userInfo, 0); }

void MutePopup::moveWithKeyboard(const QVariant &userInfo, qreal extra)
{
    if (!m_card)
        return;
    const QVariantMap info = userInfo.toMap();
    const float duration = info.value(Keyboard::animationDurationKey).toFloat();
    // On a screen 800 high with a card of 440, the gap is 180. A keyboard whose top is at 500
    // gives 500 - 800 + 180 = -120, so the card moves from 180..620 to 60..500. With the
    // keyboard's top at 800 and no extra, the shift is 0.
    const qreal shift = info.value(Keyboard::frameEndKey).toRectF().top() - Screen::height() + extra;
    const QPointer<JinYanView> view = m_card;
    // The shift counts from the resting place and replaces the one before, so repeated keyboard
    // notifications do not add up.
    Animation::animate(view, duration, [view, shift] { view->setTransform(QTransform::fromTranslate(0, shift)); });
}
