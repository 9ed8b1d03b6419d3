// The card pop-ups of CustomAlertView: a card rises from below the screen
// over a dim view of its own, shared by the cards on screen.
#include "ui/CustomAlertView.h"

#include "Common/Common.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/TextField.h"
#include "ui/Dropped.h"
#include "ui/UrlDownView.h"

namespace {

constexpr double kCardSeconds = 0.3;
constexpr qreal kCardRestTop = 170;

// Horizontally centred, its top edge just below the screen.
QRectF entryFrame(const View *card)
{
    const QSizeF size = card->frame().size();
    return QRectF((Screen::width() - size.width()) / 2, Screen::height(), size.width(), size.height());
}

QRectF restFrame(const View *card)
{
    QRectF frame = entryFrame(card);
    frame.moveTop(kCardRestTop);
    return frame;
}

}  // namespace

View *CustomAlertView::cardDimView()
{
    if (!m_tishiBottonView) {
        m_tishiBottonView = new View(Screen::bounds());
        m_tishiBottonView->setBackgroundColor(Color::clear());
        Window::key()->addSubview(m_tishiBottonView);
    }
    return m_tishiBottonView;
}

void CustomAlertView::raiseCard(View *card, Button *button, void (CustomAlertView::*action)())
{
    button->setAction([this, action] { (this->*action)(); });
    View *dim = cardDimView();
    dim->setBackgroundColor(Color::clear());
    Window::key()->addSubview(card);
    const QRectF rest = restFrame(card);
    card->setFrame(entryFrame(card));
    Animation::animate(card, kCardSeconds, [dim, card, rest] {
        dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        card->setFrame(rest);
    });
}

bool CustomAlertView::takeFirstPress(Button *button)
{
    if (!button->isUserInteractionEnabled())
        return false;
    button->setUserInteractionEnabled(false);
    return true;
}

void CustomAlertView::closeCard(View *card, std::function<void()> afterClose)
{
    const QPointer<View> dim = m_tishiBottonView;
    const bool dimStays = cardOnScreen(card);
    const QRectF entry = entryFrame(card);
    Animation::animate(
        this, kCardSeconds,
        [dim, dimStays, card, entry] {
            if (dim && !dimStays)
                dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            card->setFrame(entry);
        },
        [this, card, afterClose = std::move(afterClose)](bool) {
            card->removeFromSuperview();
            card->deleteLater();
            takeOffDimViewUnlessUsed();
            afterClose();
        });
}

bool CustomAlertView::cardOnScreen(const View *except) const
{
    const QList<const View *> cards{m_dro.data(), m_urlDown.data(), m_update.data(), m_nickView.data()};
    for (const View *card : cards)
        if (card && card != except && card->superview())
            return true;
    return false;
}

void CustomAlertView::takeOffDimViewUnlessUsed()
{
    if (!m_tishiBottonView || cardOnScreen())
        return;
    m_tishiBottonView->removeFromSuperview();
    m_tishiBottonView->deleteLater();
    m_tishiBottonView = nullptr;
}

void CustomAlertView::droppedNotice()
{
    if (m_dro)
        return;
    m_dro = new Dropped;
    raiseCard(m_dro, m_dro->knowButton, &CustomAlertView::iknow);
    layRichTextOverTishi1();
}

// SEAM(rich text): lays a CTTextDisplayView (line space 5, no line limit,
// system font 13, grey 0.2, key colour (59, 133, 255), delegate this) over
// tishi1 with tishi1's text, once the rich-text view is on main.
void CustomAlertView::layRichTextOverTishi1() {}

void CustomAlertView::iknow()
{
    // One sign-out per notice, however often its button is pressed.
    if (!m_dro || !takeFirstPress(m_dro->knowButton))
        return;
    if (m_nickView)
        m_nickView->nickText->resignFirstResponder();
    closeCard(m_dro, [this] {
        m_dro = nullptr;
        Common::forcedSignOut();
    });
}

void CustomAlertView::urlDownViewclickOkBlock(OkBlock block)
{
    m_gengx = std::move(block);
    if (m_urlDown)
        return;
    m_urlDown = new UrlDownView;
    raiseCard(m_urlDown, m_urlDown->downAction, &CustomAlertView::downgengxin);
}

void CustomAlertView::downgengxin()
{
    if (!m_urlDown || !takeFirstPress(m_urlDown->downAction))
        return;
    closeCard(m_urlDown, [this] {
        m_urlDown = nullptr;
        if (m_gengx)
            m_gengx(QStringLiteral("更新"));
    });
}

void CustomAlertView::updateversionsclickOkBlock(OkBlock block)
{
    m_gengx = std::move(block);
    if (m_update)
        return;
    m_update = new UpdateVersions;
    raiseCard(m_update, m_update->quedingBut, &CustomAlertView::gengxin);
}

void CustomAlertView::gengxin()
{
    if (!m_update || !takeFirstPress(m_update->quedingBut))
        return;
    closeCard(m_update, [this] {
        m_update = nullptr;
        if (m_gengx)
            m_gengx(QStringLiteral("更新"));
    });
}
