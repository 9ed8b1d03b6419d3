/*
 * Raises the nickname card, posts what was typed and closes the card once the server accepts it.
 * show() wires the buttons to submit() and cancel(); a reply goes to answer(), which closes the
 * card, asks for the dropped sign-in notice or shows the server's words. After a transport failure
 * the confirm button stays off until the member has closed the notice about it. m_card is a weak
 * pointer, so it reads as null once the card is gone.
 */
#include "ui/NicknamePopup.h"

#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/GestureRecognizer.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CardFrames.h"
#include "ui/CardStage.h"
#include "ui/UncertainOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The platform's default request time-out.
constexpr int kNicknameTimeoutMs = 60000;

// On a screen 800 high the card starts centred at y = 400 + 400 + 100 = 900, below the bottom
// edge, and rests at y = 400 - 50 = 350.
QPointF nicknameEntryCentre() { return Screen::bounds().center() + QPointF(0, Screen::height() / 2 + 100); }
QPointF nicknameRestCentre() { return Screen::bounds().center() - QPointF(0, 50); }

}  // namespace

NicknamePopup::NicknamePopup(CardStage &stage, std::function<void()> droppedNotice, QObject *parent)
    : QObject(parent), m_stage(stage), m_droppedNotice(std::move(droppedNotice))
{
}

void NicknamePopup::show(Block block)
{
    // A card asked for over another would outlive it or take its place.
    if (m_stage.isOccupied())
        return;
    m_block = std::move(block);
    m_card = new Nickname;
    m_card->nickText->setBlankLeftView(10);
    m_card->querenBut->setAction([this] { submit(); });
    m_card->quxiaoBut->setAction([this] { cancel(); });
    m_card->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { endEditing(); }));
    // The observer belongs to this object and not to one card, so it is added on the first showing
    // only; adding it each time would run the handler once per showing.
    if (!m_observesGiftInvitation) {
        m_observesGiftInvitation = true;
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("tanchuNotification"),
                                                        [this](const QVariant &) { endEditing(); });
    }
    m_stage.raise(m_card, CardFrames::centredOn(m_card, nicknameEntryCentre()),
                  CardFrames::centredOn(m_card, nicknameRestCentre()));
    // The dim view is the stage's, not the card's, so the tap is kept in m_dimTap for close() to
    // take off.
    m_dimTap = new TapGesture([this](GestureRecognizer &) { endEditing(); });
    m_stage.dimView()->addGestureRecognizer(m_dimTap);
}

void NicknamePopup::endEditing()
{
    if (m_card)
        m_card->nickText->resignFirstResponder();
}

void NicknamePopup::submit()
{
    if (!m_card)
        return;
    Button *confirm = m_card->querenBut;
    // Touches go off before anything else so that a second press cannot send again; each way out
    // has to turn them back on or close the card.
    confirm->setUserInteractionEnabled(false);
    const QString nickname = m_card->nickText->text();
    // Only an empty text is stopped here; what the server refuses comes back through answer().
    if (nickname.isEmpty()) {
        m_card->tishiLab->setText(QStringLiteral("请输入昵称"));
        m_card->tishiLab->setHidden(false);
        confirm->setUserInteractionEnabled(true);
        return;
    }
    confirm->setBackgroundImage(Images::named(QStringLiteral("img_nicheng_qd_chang_hui")), Button::State::Normal);

    const UserManager *user = UserManager::sharedUser();
    HttpRequestOptions options;
    options.sendOnce = true;
    options.timeoutMs = kNicknameTimeoutMs;
    options.headers.append({"Session-Token", QStringLiteral("%1|%2").arg(user->memberid(), user->SessionToken()).toUtf8()});
    options.headers.append({"Authorization", QStringLiteral("Bearer %1").arg(user->accessToken()).toUtf8()});
    // Both values are form-encoded, since a bare & or = in a nickname would split the body into
    // other fields.
    const QByteArray body = "guid=" + FormEncoding::encodeValue(user->guid()) + "&nick_name=" + FormEncoding::encodeValue(nickname);
    // The answer belongs to the card and to the member who asked.
    HttpSession::postBody(
        GetIPUtil::getIP() + QStringLiteral("/Api/User/ChangeUserInfo"), body, options,
        MemberRequests::contextWhile(m_card),
        [this, nickname](const QByteArray &reply) { answer(reply, nickname); },
        [this](const HttpFailure &) {
            // The card's own line says the change may have arrived, as the
            // pop-up over it does; the button comes back once that is closed.
            if (!m_card)
                return;
            m_card->tishiLab->setText(UncertainOutcome::text(UncertainOutcome::profile));
            m_card->tishiLab->setHidden(false);
            // The button waits for the notice to be closed, and by then this object may be gone,
            // hence the weak pointer.
            UncertainOutcome::tell(UncertainOutcome::profile, {}, {}, [self = QPointer(this)] {
                if (self)
                    self->restoreButton();
            });
        });
}

// Undoes both halves of what submit() did to the button: the touches and the grey picture.
void NicknamePopup::restoreButton()
{
    if (!m_card)
        return;
    m_card->querenBut->setUserInteractionEnabled(true);
    m_card->querenBut->setBackgroundImage(Images::named(QStringLiteral("img_nicheng_qd_chang")), Button::State::Normal);
}

void NicknamePopup::answer(const QByteArray &reply, const QString &nickname)
{
    // A reply that is not a JSON object gives an empty envelope, in which neither flag nor msg is
    // found.
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonObject envelope = document.object();
    const QString flag = Strings::textForm(envelope.value(QStringLiteral("flag")));
    restoreButton();
    if (flag == QLatin1String("1")) {
        // Stores the nickname that was sent, not the field's present text, which may have been
        // edited since.
        UserManager::sharedUser()->setNick_name(nickname);
        m_card->tishiLab->setHidden(true);
        close([this] {
            // The block leaves m_block before it runs, so clearing the member cannot wipe a new
            // block that it sets through show().
            const Block block = std::move(m_block);
            m_block = {};
            if (block)
                block(QStringLiteral("yes"));
        });
        return;
    }
    // The card stays up and keeps its block here; only the notice is asked for.
    if (flag == QLatin1String("-2")) {
        m_droppedNotice();
        return;
    }
    // With other flags the card stays open for another try, showing the server's own message.
    m_card->tishiLab->setText(Strings::textForm(envelope.value(QStringLiteral("msg"))));
    m_card->tishiLab->setHidden(false);
}

void NicknamePopup::cancel()
{
    // Dropping the block first means that nothing is told of a cancelled card.
    m_block = {};
    close({});
}

void NicknamePopup::close(std::function<void()> closed)
{
    // Without a card `closed` does not run either.
    if (!m_card)
        return;
    m_card->nickText->resignFirstResponder();
    const QPointer<Nickname> card = m_card;
    m_stage.lower(card, [this, card, closed = std::move(closed)] {
        // The lowering ends later, so m_card is cleared only if it still points to the card that
        // was lowered.
        if (m_card == card)
            m_card = nullptr;
        if (m_dimTap && m_dimTap->view())
            m_dimTap->view()->removeGestureRecognizer(m_dimTap);
        // Runs last, when the old card and its tap are already cleared away, so that cleanup
        // cannot touch a card it raises.
        if (closed)
            closed();
    });
}
