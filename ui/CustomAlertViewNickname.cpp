// The nickname card of CustomAlertView: a member without a nickname sets
// one before entering a room.
#include "ui/CustomAlertView.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr double kNicknameSeconds = 0.3;
// The platform's default request time-out.
constexpr int kNicknameTimeoutMs = 60000;

// On a screen 800 high, the centre is at 400: the card enters with its centre at 900, 100 below
// the bottom edge, and rests at 350, a little above the middle.
QPointF nicknameEntryCentre() { return Screen::bounds().center() + QPointF(0, Screen::height() / 2 + 100); }
QPointF nicknameRestCentre() { return Screen::bounds().center() - QPointF(0, 50); }

}  // namespace

void CustomAlertView::gegnxinNicknameWith(const QString &, OkBlock block)
{
    // A card asked for over another would outlive it or take its place.
    if (cardOnScreen())
        return;
    // Stored only after the check, so a refused request leaves the block of the card on screen
    // untouched.
    m_nickBlock = std::move(block);
    View *dim = cardDimView();
    dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
    // A tap on the dim view, like one on the card itself further down, only ends the editing; it
    // does not close the card.
    dim->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { quxiaoActionForNick(); }));

    m_nickView = new Nickname;
    m_nickView->setCenter(nicknameEntryCentre());
    Window::key()->addSubview(m_nickView);
    m_nickView->nickText->setBlankLeftView(10);
    m_nickView->querenBut->setAction([this] { tijiaoNick(); });
    m_nickView->quxiaoBut->setAction([this] { quxiaoNick(); });
    m_nickView->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { quxiaoActionForNick(); }));
    // The flag keeps this observer from being added again with each card. It can stay between
    // cards because quxiaoActionForNick does nothing when there is no card.
    if (!m_observesGiftInvitation) {
        m_observesGiftInvitation = true;
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("tanchuNotification"),
                                                        [this](const QVariant &) { quxiaoActionForNick(); });
    }
    const QPointer<View> card = m_nickView.data();
    Animation::animate(m_nickView, kNicknameSeconds, [dim, card] {
        dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        card->setCenter(nicknameRestCentre());
    });
}

void CustomAlertView::quxiaoActionForNick()
{
    if (m_nickView)
        m_nickView->nickText->resignFirstResponder();
}

// The confirm button is off from the press until the outcome is known, so one name is not sent
// twice. Each way out has to switch it on again: the empty-name branch does so here, a reply or a
// failure through restoreNicknameButton.
void CustomAlertView::tijiaoNick()
{
    if (!m_nickView)
        return;
    Button *confirm = m_nickView->querenBut;
    confirm->setUserInteractionEnabled(false);
    const QString nickname = m_nickView->nickText->text();
    // An empty name is answered on the card itself and sends no request. A name made only of
    // spaces is not empty and goes to the server.
    if (nickname.isEmpty()) {
        m_nickView->tishiLab->setText(QStringLiteral("请输入昵称"));
        m_nickView->tishiLab->setHidden(false);
        confirm->setUserInteractionEnabled(true);
        return;
    }
    confirm->setBackgroundImage(Images::named(QStringLiteral("img_nicheng_qd_chang_hui")), Button::State::Normal);

    const UserManager *user = UserManager::sharedUser();
    HttpRequestOptions options;
    options.timeoutMs = kNicknameTimeoutMs;
    options.headers.append({"Session-Token", QStringLiteral("%1|%2").arg(user->memberid(), user->SessionToken()).toUtf8()});
    options.headers.append({"Authorization", QStringLiteral("Bearer %1").arg(user->accessToken()).toUtf8()});
    // Both values are encoded because a raw "&" or "=" in a nickname would otherwise be read as
    // part of the form's own syntax.
    const QByteArray body = "guid=" + FormEncoding::encodeValue(user->guid()) + "&nick_name=" + FormEncoding::encodeValue(nickname);
    HttpSession::postBody(
        GetIPUtil::getIP() + QStringLiteral("/Api/User/ChangeUserInfo"), body, options, m_nickView,
        [this, nickname](const QByteArray &reply) { answerNickname(reply, nickname); },
        [this](const HttpFailure &) { restoreNicknameButton(); });
}

void CustomAlertView::restoreNicknameButton()
{
    if (!m_nickView)
        return;
    m_nickView->querenBut->setUserInteractionEnabled(true);
    m_nickView->querenBut->setBackgroundImage(Images::named(QStringLiteral("img_nicheng_qd_chang")), Button::State::Normal);
}

// Flag "1" stores the name and lowers the card, "-2" raises the dropped-sign-in notice, and any
// other value shows the server's message on the card, which stays open for another try.
void CustomAlertView::answerNickname(const QByteArray &reply, const QString &nickname)
{
    // A reply that is not JSON gives a null document and so an empty object, in which both flag
    // and msg are undefined.
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonObject envelope = document.object();
    const QString flag = Strings::textForm(envelope.value(QStringLiteral("flag")));
    // Done before the flag is looked at, so no branch can leave the button switched off.
    restoreNicknameButton();
    if (flag == QLatin1String("1")) {
        // The local user takes the new name only after the server has accepted it, and before the
        // block runs.
        UserManager::sharedUser()->setNick_name(nickname);
        m_nickView->tishiLab->setHidden(true);
        lowerNickname([this] {
            // The block is taken out of the member before it is called, so it runs once, and a new
            // card it asks for can store its own block without touching the one running. The
            // explicit reset is needed because a moved-from std::function has no specified
            // content.
            const OkBlock block = std::move(m_nickBlock);
            m_nickBlock = {};
            if (block)
                block(QStringLiteral("yes"));
        });
        return;
    }
    if (flag == QLatin1String("-2")) {
        // The nickname card stays up under the notice; iknow ends its editing when the notice is
        // acknowledged.
        droppedNotice();
        return;
    }
    const QJsonValue msg = envelope.value(QStringLiteral("msg"));
    // A missing msg leaves the hint empty.
    m_nickView->tishiLab->setText(msg.isUndefined() ? QString() : Strings::textForm(msg));
    m_nickView->tishiLab->setHidden(false);
}

void CustomAlertView::quxiaoNick()
{
    // Dropping the block first means that cancelling does not report a name, even if a reply
    // arrives during the slide.
    m_nickBlock = {};
    lowerNickname({});
}

// Shared by success and cancel. Nothing marks the card as closing, so a second call during the
// slide starts another animation; the weak pointer and the tests in the completion allow for a
// card that has already been deleted.
void CustomAlertView::lowerNickname(std::function<void()> afterClose)
{
    if (!m_nickView)
        return;
    const QPointer<Nickname> card = m_nickView;
    m_nickView->nickText->resignFirstResponder();
    const QPointer<View> dim = m_tishiBottonView;
    const bool dimStays = cardOnScreen(card);
    Animation::animate(
        this, kNicknameSeconds,
        [dim, dimStays, card] {
            if (dim && !dimStays)
                dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            card->setCenter(nicknameEntryCentre());
        },
        [this, card, afterClose = std::move(afterClose)](bool) {
            if (card) {
                card->removeFromSuperview();
                card->deleteLater();
            }
            // Clears the member only if it still refers to this card, so a newer card would not be
            // forgotten.
            if (m_nickView == card)
                m_nickView = nullptr;
            // Has to follow the card's removal, since the test behind it counts cards by their
            // superview.
            takeOffDimViewUnlessUsed();
            if (afterClose)
                afterClose();
        });
}
