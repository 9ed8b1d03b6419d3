/*
 * Drives the red packet from the coin's tap to the flown-apart envelope through the state in
 * m_claim. The claim's answer only sets that state; the end of the running half-turn reads it and
 * turns again, starts the last turn or stops the coin. The last turn opens the envelope, and the
 * end of the lower part's flight closes the packet and resets it. After a failed claim
 * m_giftsInDoubt holds the next one back until giftsAskedAgain brings the list.
 */
#include "prizes/hongbao.h"

#include "Common/UserManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/Sounds.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "prizes/EnvelopeParts.h"
#include "prizes/GiftClaim.h"

#include <QUrl>
#include <algorithm>
#include <numbers>
#include <utility>

namespace {

constexpr qreal halfTurnSeconds = 0.43;
// 288 degrees in 0.7 s is about 7.2 radians a second against the half-turn's 7.3, so the coin
// keeps nearly the same speed.
constexpr qreal lastTurnSeconds = 0.7;
constexpr qreal lastTurnAngle = 5.026548245743669;  // 1.6π
// Falls inside the first half-turn: 160 of its 430 ms put the coin at about 67 degrees when the
// picture changes.
constexpr int selectedPictureDelayMs = 160;

Label *packetLabel(const QFont &font)
{
    auto *label = new Label;
    label->setFont(font);
    label->setTextColor(EnvelopeParts::gold());
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

// Where the flap flies when the envelope opens, by screen width.
qreal flightHeight()
{
    // Heights are card points above the card's top edge. The widths are compared exactly, so 360
    // gets -250 just as 414 does.
    if (Screen::width() == 320)
        return -160;
    if (Screen::width() == 375)
        return -210;
    return -250;
}

}  // namespace

// The card is centred in the frame once, here: 375 by 667 puts its corner at (47.5, 146). The
// parts' places are reckoned from that corner.
hongbao::hongbao(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      backImg(new ImageView(QRectF(QPointF(0, 0), frame.size()))),
      lab(packetLabel(Font::bold(21))),
      levelLab(packetLabel(Font::system(15))),
      btnImg(new Button),
      topImg(new ImageView),
      botImg(new ImageView),
      photoImg(new ImageView),
      nameLab(packetLabel(Font::system(15))),
      failLab(packetLabel(Font::system(14))),
      closeBtn(new Button),
      m_cardOrigin((frame.width() - 280) / 2, (frame.height() - 375) / 2)
{
    setBackgroundColor(Color::clear());
    backImg->setUserInteractionEnabled(true);
    addSubview(backImg);
    // The flap covers card heights 0 to 300 and the lower part 250 to 400; the coin, 235 to 335,
    // sits over their seam.
    placeOnCard(topImg, QPointF(140, 150), QSizeF(280, 300));
    placeOnCard(botImg, QPointF(140, 325), QSizeF(280, 150));
    placeOnCard(btnImg, QPointF(140, 285), QSizeF(100, 100));
    placeOnCard(photoImg, QPointF(140, 80), QSizeF(50, 50));
    placeOnCard(nameLab, QPointF(140, 130), QSizeF(260, 35));
    placeOnCard(levelLab, QPointF(140, 170), QSizeF(260, 25));
    placeOnCard(lab, QPointF(140, 200), QSizeF(260, 35));
    placeOnCard(failLab, QPointF(140, 355), QSizeF(260, 30));
    placeOnCard(closeBtn, QPointF(246, 23), QSizeF(52, 30));

    topImg->setImage(EnvelopeParts::upperFlap());
    botImg->setImage(EnvelopeParts::lowerPart());
    botImg->setUserInteractionEnabled(true);
    photoImg->setCornerRadius(25);
    photoImg->setClipsToBounds(true);
    photoImg->setImageUrl(QUrl(UserManager::sharedUser()->userlogo()), Images::named(QStringLiteral("img_touxiang_moren")));
    const QString nickname = UserManager::sharedUser()->nick_name();
    nameLab->setText(nickname.isEmpty() ? QStringLiteral("暂无昵称") : nickname);
    lab->setText(QStringLiteral("恭喜发财"));

    btnImg->setCornerRadius(50);
    btnImg->setClipsToBounds(true);
    btnImg->setImage(Images::named(QStringLiteral("afq")));
    btnImg->setImage(Images::named(QStringLiteral("afn")), Button::State::Selected);
    btnImg->setTranslation(QPointF(1, 1));
    btnImg->setPerspectiveDistance(500);
    btnImg->setAction([this] { openHong(); });

    failLab->setText(QStringLiteral("领取失败，点金币再试一次"));
    failLab->setHidden(true);
    closeBtn->setTitle(QStringLiteral("关闭"));
    closeBtn->setTitleColor(EnvelopeParts::gold());
    closeBtn->setHidden(true);
    closeBtn->setAction([this] { closePacket(); });

    // Later parts lie over earlier ones: the lower part over the flap, the coin over both.
    for (View *part : std::initializer_list<View *>{topImg, photoImg, nameLab, levelLab, lab, botImg, btnImg, failLab,
                                                    closeBtn})
        backImg->addSubview(part);
    // Taken here as well as at opening, because a packet closed after a failed claim never opened,
    // and closePacket still writes these heights back.
    rememberPlaces();
}

void hongbao::placeOnCard(View *view, const QPointF &centre, const QSizeF &size) const
{
    view->setFrame(QRectF(m_cardOrigin + centre - QPointF(size.width() / 2, size.height() / 2), size));
}

void hongbao::moveToCardY(View *view, qreal y) const
{
    view->setCenter(QPointF(view->center().x(), m_cardOrigin.y() + y));
}

void hongbao::rememberPlaces()
{
    upy = cardY(topImg);
    dowy = cardY(botImg);
    labup = cardY(lab);
    namey = cardY(nameLab);
    level = cardY(levelLab);
    photoy = cardY(photoImg);
}

void hongbao::beganAction(int style)
{
    typeNum = style;
    if (style == 1)
        btnImg->setBackgroundColor(EnvelopeParts::gold());
    else if (style == 2)
        btnImg->setBackgroundColor(Color::clear());
}

void hongbao::openHong()
{
    // The claim goes first so that m_claim is set before the half-turn ends. Even a claim that
    // fails at once gives one half-turn before the coin stops.
    tijiaohongbao();
    halfTurn();
    dispatch::mainAfter(selectedPictureDelayMs, this, [this] { setBtnselecetAction(); });
}

void hongbao::tijiaohongbao()
{
    // The coin takes no second tap while a claim is under way.
    btnImg->setUserInteractionEnabled(false);
    failLab->setHidden(true);
    closeBtn->setHidden(true);
    getResouce = false;
    m_claim = Claim::Waiting;
    // The state stays Waiting, so the coin keeps making half-turns until giftsAskedAgain sends the
    // claim or gives it up.
    if (m_giftsInDoubt) {
        m_claimDeferred = true;
        return;
    }
    sendClaim();
}

void hongbao::sendClaim()
{
    // The gift is picked once per showing; a retry keeps it even if the list now begins with
    // another.
    if (m_gift.giftid().isEmpty()) {
        if (const std::shared_ptr<GiftList> gifts = dataArr.lock())
            m_gift = gifts->first();
    }
    if (m_gift.giftid().isEmpty()) {
        // Nothing was sent, so the list is not in doubt and claimFailed does not run.
        m_claim = Claim::Failed;
        return;
    }
    const QString giftid = m_gift.giftid();
    GiftClaim::send(giftid, this, [this, giftid](bool accepted) { claimAnswered(giftid, accepted); });
}

void hongbao::claimAnswered(const QString &giftid, bool accepted)
{
    // An answer counts only while the claim waits; in another state it changes neither the packet
    // nor the list.
    if (m_claim != Claim::Waiting)
        return;
    if (!accepted) {
        m_claim = Claim::Failed;
        // Set before the callback, so that a list handed back from within it finds the doubt and
        // clears it.
        m_giftsInDoubt = true;
        if (claimFailed)
            claimFailed();
        return;
    }
    m_claim = Claim::Accepted;
    getResouce = true;
    // Kept apart from m_gift, which closePacket empties, so the amount can still be read
    // afterwards.
    m_claimedMoney = m_gift.money();
    if (const std::shared_ptr<GiftList> gifts = dataArr.lock())
        gifts->removeGift(giftid);
}

void hongbao::claimedMeanwhile()
{
    // The coin turns on into its last turn, or starts it when it had stopped.
    const bool turning = m_claim != Claim::None;
    // Written after `turning` was read. A claim that failed during the running half-turn counts as
    // turning: Failed becomes Accepted before animationDidStop looks.
    m_claim = Claim::Accepted;
    getResouce = true;
    m_claimedMoney = m_gift.money();
    btnImg->setUserInteractionEnabled(false);
    failLab->setHidden(true);
    closeBtn->setHidden(true);
    if (!turning)
        lastTurn();
}

void hongbao::giftsAskedAgain(bool arrived)
{
    const bool deferred = std::exchange(m_claimDeferred, false);
    if (!arrived) {
        // The coin stops at the end of its half-turn; the next tap waits again.
        if (deferred)
            m_claim = Claim::Failed;
        return;
    }
    m_giftsInDoubt = false;
    const std::shared_ptr<GiftList> gifts = dataArr.lock();
    const auto held = [&gifts](const QString &giftid) {
        return gifts && std::any_of(gifts->gifts().cbegin(), gifts->gifts().cend(),
                                    [&giftid](const LotteryModel &gift) { return gift.giftid() == giftid; });
    };
    // A claimed gift missing from the new list counts as credited. With no gift picked, as after
    // closing and tapping a new showing, the deferred claim below takes the list's first gift
    // instead.
    if (!m_gift.giftid().isEmpty() && !held(m_gift.giftid())) {
        if (superview())
            claimedMeanwhile();
        return;
    }
    if (deferred)
        sendClaim();
}

void hongbao::setBtnselecetAction() { btnImg->setSelected(true); }

void hongbao::halfTurn()
{
    // Back to 0 first, or a second half-turn would begin at its own end and show no movement.
    btnImg->setRotationY(0);
    Animation::Options turn;
    turn.duration = halfTurnSeconds;
    turn.curve = Animation::linear();
    Animation::animate(this, turn, [this] { btnImg->setRotationY(std::numbers::pi); },
                       [this](bool finished) { animationDidStop(QStringLiteral("bat"), finished); });
}

void hongbao::lastTurn()
{
    btnImg->setRotationY(0);
    Animation::Options turn;
    turn.duration = lastTurnSeconds;
    turn.curve = Animation::linear();
    Animation::animate(this, turn, [this] { btnImg->setRotationY(lastTurnAngle); },
                       [this](bool finished) { animationDidStop(QStringLiteral("openkey"), finished); });
}

void hongbao::animationDidStop(const QString &key, bool finished)
{
    if (key == QLatin1String("bat")) {
        // A half-turn cut short was taken over by a reset: nothing follows it.
        if (!finished)
            return;
        // The answer is acted on only here, so it may wait up to 0.43 s for the half-turn to end.
        switch (m_claim) {
        case Claim::Accepted:
            return lastTurn();
        case Claim::Failed:
            return stopCoin();
        case Claim::Waiting:
        case Claim::None:
            return halfTurn();
        }
    }
    if (key == QLatin1String("openkey")) {
        if (finished)
            openEnvelope();
        return;
    }
    // Unlike the turns, the flight's end counts whether it finished or was cut short, so the
    // packet leaves the window either way.
    closePacket();
}

void hongbao::stopCoin()
{
    // None tells claimedMeanwhile that the coin stands still. m_gift is kept, so the next tap
    // claims the same gift.
    m_claim = Claim::None;
    btnImg->setRotationY(0);
    btnImg->setSelected(false);
    btnImg->setUserInteractionEnabled(true);
    failLab->setHidden(false);
    closeBtn->setHidden(false);
}

void hongbao::openEnvelope()
{
    m_claim = Claim::None;
    btnImg->setUserInteractionEnabled(true);
    Sounds::play(QString::fromLatin1(Sounds::cashReceived), this);
    Animation::animate(this, 0.3, [this] { setBackgroundColor(Color::clear()); });
    // The claimed amount is already stored by now, so a listener can read claimedMoney().
    NotificationCenter::defaultCenter().post(QStringLiteral("motai"));

    btnImg->setAlpha(1);
    Animation::Options fade;
    fade.duration = 0.5;
    fade.curve = Animation::linear();
    Animation::animate(this, fade, [this] { btnImg->setAlpha(0); });

    const qreal a = flightHeight();
    // Must come before the flights below, which move these centres; later it would remember the
    // flown places.
    rememberPlaces();
    // At width 375 the flap goes to -210, the three text lines to -110 and the picture to -10.
    Animation::animate(this, 0.4, [this, a] {
        moveToCardY(topImg, a);
        topImg->setScale(1.5);
        for (View *line : std::initializer_list<View *>{lab, nameLab, levelLab})
            moveToCardY(line, a + 100);
        moveToCardY(photoImg, a + 200);
    });
    // At 0.5 s this flight outlasts the 0.4 s one above, so its end can close the packet.
    Animation::animate(
        this, 0.5,
        [this] {
            moveToCardY(botImg, 600);
            botImg->setScale(1.5);
        },
        [this](bool finished) { animationDidStop(QString(), finished); });
}

void hongbao::closePacket()
{
    // Off the window first, so the parts are not seen jumping back.
    removeFromSuperview();
    moveToCardY(topImg, upy);
    topImg->setScale(1);
    moveToCardY(botImg, dowy);
    botImg->setAlpha(1);
    botImg->setScale(1);
    const QList<std::pair<View *, qreal>> remembered{{lab, labup}, {nameLab, namey}, {levelLab, level}, {photoImg, photoy}};
    for (const auto &[part, y] : remembered) {
        moveToCardY(part, y);
        part->setAlpha(1);
    }
    btnImg->setAlpha(1);
    btnImg->setSelected(false);
    btnImg->setRotationY(0);
    btnImg->setUserInteractionEnabled(true);
    failLab->setHidden(true);
    closeBtn->setHidden(true);
    m_claim = Claim::None;
    // The next showing picks its own gift. m_giftsInDoubt is left as it is, so a tap there still
    // waits for the list.
    m_gift = LotteryModel();
}
