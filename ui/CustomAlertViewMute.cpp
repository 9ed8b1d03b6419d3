// The mute pop-up of CustomAlertView: the room owner's choice of duration
// and reason for muting or banning a member, over the cards' dim view.
#include "ui/CustomAlertView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "ui/JinYanView.h"

#include <QUrl>

namespace {

constexpr double kMuteSeconds = 0.3;

// Only the top edge varies between the parked and the resting place, so the slide is purely
// vertical.
QRectF muteFrame(qreal top)
{
    const QSizeF size(275, 440);
    return QRectF((Screen::width() - size.width()) / 2, top, size.width(), size.height());
}

}  // namespace

void CustomAlertView::jinYanView(const QString &imageUrl, const QString &nickName, const QString &userStr,
                                 JinYanBlock witchblock)
{
    // The dim view stands for any pop-up that uses it: while one exists the request is dropped,
    // its block included, before an observer is added or any state is changed.
    if (m_tishiBottonView)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // These observers live as long as one pop-up. The completion in closeJinYan removes both, so
    // each showing reacts to a keyboard change once.
    center.addObserver(this, Keyboard::willShowNotification, [this](const QVariant &info) { keyboardWillShow(info); });
    center.addObserver(this, Keyboard::willHideNotification, [this](const QVariant &info) { keyboardWillHide(info); });
    m_jinYanOkBl = std::move(witchblock);
    m_jinYanClosing = false;

    View *dim = cardDimView();
    dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
    m_jinYanView = new JinYanView(muteFrame(Screen::height()));
    // Unlike the cards, which are added to the window, the mute view is a child of the dim view
    // and leaves the screen with it.
    dim->addSubview(m_jinYanView);

    m_jinYanView->faceImg->setImageUrl(QUrl(imageUrl), Images::named(QStringLiteral("img_touxiang_moren")));
    m_jinYanView->nickName->setText(nickName);
    m_jinYanView->userLab->setText(QStringLiteral("用户:%1").arg(userStr));
    m_jinYanView->cancelBtn->setAction([this] { jinYanCancelBtnClicked(); });
    m_jinYanView->okBtn->setAction([this] { okBtnClicked(); });
    m_jinYanView->blockedBtn->setAction([this] { blockedBtnClicked(); });

    // On a screen 800 high, the top edge travels from 800 to (800 - 440) / 2 = 180.
    const QPointer<JinYanView> content = m_jinYanView;
    Animation::animate(content, kMuteSeconds, [dim, content] {
        dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        content->setFrame(muteFrame((Screen::height() - content->frame().height()) / 2));
    });
}

void CustomAlertView::jinYanCancelBtnClicked() { closeJinYan({}); }

// OK closes first and runs the block once the slide has ended, with "1" as the last argument.
// Duration and reason are read at that moment from the view, which closeJinYan still keeps alive.
void CustomAlertView::okBtnClicked()
{
    if (!m_jinYanView)
        return;
    const QPointer<JinYanView> content = m_jinYanView;
    closeJinYan([this, content] {
        if (m_jinYanOkBl && content)
            m_jinYanOkBl(content->timeNum, content->liYouTextView->text(), QStringLiteral("1"));
    });
}

// This button runs its block with "3" at once and leaves the pop-up open; fengJinViewDismiss
// closes it later. Presses during the closing slide are ignored.
void CustomAlertView::blockedBtnClicked()
{
    if (!m_jinYanOkBl || !m_jinYanView || m_jinYanClosing)
        return;
    // A copy: the block may ask for another pop-up.
    const JinYanBlock block = m_jinYanOkBl;
    block(m_jinYanView->timeNum, m_jinYanView->liYouTextView->text(), QStringLiteral("3"));
}

void CustomAlertView::fengJinViewDismiss() { closeJinYan({}); }

void CustomAlertView::closeJinYan(std::function<void()> closed)
{
    // One close per pop-up, however often its buttons are pressed.
    if (!m_jinYanView || m_jinYanClosing)
        return;
    // Stays set until the completion has run, so OK, cancel and fengJinViewDismiss together start
    // only one slide, and only the first one's `closed` is run.
    m_jinYanClosing = true;
    m_jinYanView->liYouTextView->resignFirstResponder();
    const QPointer<View> dim = m_tishiBottonView;
    const QPointer<JinYanView> content = m_jinYanView;
    Animation::animate(
        this, kMuteSeconds,
        [dim, content] {
            if (dim)
                dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            if (content)
                content->setFrame(muteFrame(Screen::height()));
        },
        [this, dim, closed = std::move(closed)](bool) {
            // Runs before the views are taken down, because the OK handler still reads the chosen
            // time and the reason text from the content.
            if (closed)
                closed();
            if (dim) {
                // Removing the dim view takes the mute view, its child, along, so the content
                // needs no removal of its own.
                dim->removeFromSuperview();
                dim->deleteLater();
            }
            m_tishiBottonView = nullptr;
            m_jinYanView = nullptr;
            m_jinYanClosing = false;
            NotificationCenter::defaultCenter().removeObserver(this, Keyboard::willShowNotification);
            NotificationCenter::defaultCenter().removeObserver(this, Keyboard::willHideNotification);
        });
}
