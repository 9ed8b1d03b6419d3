// The card pop-ups of CustomAlertView: a card rises from below the screen
// over a dim view of its own, shared by the cards on screen.
#include "ui/CustomAlertView.h"

#include "Common/Common.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "ui/Dropped.h"
#include "ui/UrlDownView.h"

namespace {

constexpr double kCardSeconds = 0.3;
constexpr qreal kNoticeCardRestTop = 170;

// Horizontally centred, its top edge just below the screen.
QRectF entryFrame(const View *card)
{
    const QSizeF size = card->frame().size();
    return QRectF((Screen::width() - size.width()) / 2, Screen::height(), size.width(), size.height());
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

void CustomAlertView::raiseCard(View *card, qreal restTop)
{
    View *dim = cardDimView();
    dim->setBackgroundColor(Color::clear());
    Window::key()->addSubview(card);
    card->setFrame(entryFrame(card));
    const QRectF rest = entryFrame(card).translated(0, restTop - Screen::height());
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
    const QRectF entry = entryFrame(card);
    Animation::animate(
        this, kCardSeconds,
        [dim, card, entry] {
            if (dim)
                dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            card->setFrame(entry);
        },
        [this, dim, card, afterClose = std::move(afterClose)](bool) {
            card->removeFromSuperview();
            card->deleteLater();
            if (dim) {
                dim->removeFromSuperview();
                dim->deleteLater();
            }
            m_tishiBottonView = nullptr;
            afterClose();
        });
}

void CustomAlertView::droppedNotice()
{
    if (m_dro)
        return;
    m_dro = new Dropped;
    m_dro->knowButton->setAction([this] { iknow(); });
    raiseCard(m_dro, kNoticeCardRestTop);
}

void CustomAlertView::iknow()
{
    // One sign-out per notice, however often its button is pressed.
    if (!m_dro || !takeFirstPress(m_dro->knowButton))
        return;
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
    m_urlDown->downAction->setAction([this] { downgengxin(); });
    raiseCard(m_urlDown, kNoticeCardRestTop);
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
