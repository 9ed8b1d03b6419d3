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
#include <numbers>

namespace {

constexpr qreal halfTurnSeconds = 0.43;
constexpr qreal lastTurnSeconds = 0.7;
constexpr qreal lastTurnAngle = 5.026548245743669;  // 1.6π
constexpr int selectedPictureDelayMs = 160;

Label *packetLabel(const QRectF &frame, const QFont &font)
{
    auto *label = new Label(frame);
    label->setFont(font);
    label->setTextColor(EnvelopeParts::gold());
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

QRectF centredAt(const QPointF &centre, const QSizeF &size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

// Where the flap flies when the envelope opens, by screen width.
qreal flightHeight()
{
    if (Screen::width() == 320)
        return -160;
    if (Screen::width() == 375)
        return -210;
    return -250;
}

void moveCentreY(View *view, qreal y) { view->setCenter(QPointF(view->center().x(), y)); }

}  // namespace

hongbao::hongbao(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      backImg(new ImageView(centredAt(frame.center(), QSizeF(280, 375)))),
      lab(packetLabel(centredAt(QPointF(140, 200), QSizeF(260, 35)), Font::bold(21))),
      levelLab(packetLabel(centredAt(QPointF(140, 170), QSizeF(260, 25)), Font::system(15))),
      btnImg(new Button(centredAt(QPointF(140, 285), QSizeF(100, 100)))),
      topImg(new ImageView(QRectF(0, 0, 280, 300))),
      botImg(new ImageView(QRectF(0, 250, 280, 150))),
      photoImg(new ImageView(centredAt(QPointF(140, 80), QSizeF(50, 50)))),
      nameLab(packetLabel(centredAt(QPointF(140, 130), QSizeF(260, 35)), Font::system(15))),
      failLab(packetLabel(QRectF(10, 340, 260, 30), Font::system(14))),
      closeBtn(new Button(QRectF(220, 8, 52, 30)))
{
    setBackgroundColor(Color::clear());
    backImg->setUserInteractionEnabled(true);
    addSubview(backImg);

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

    for (View *part : std::initializer_list<View *>{topImg, photoImg, nameLab, levelLab, lab, botImg, btnImg, failLab,
                                                    closeBtn})
        backImg->addSubview(part);
    rememberPlaces();
}

void hongbao::rememberPlaces()
{
    upy = topImg->center().y();
    dowy = botImg->center().y();
    labup = lab->center().y();
    namey = nameLab->center().y();
    level = levelLab->center().y();
    photoy = photoImg->center().y();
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
    tijiaohongbao();
    halfTurn();
    dispatch::mainAfter(selectedPictureDelayMs, this, [this] { setBtnselecetAction(); });
}

void hongbao::tijiaohongbao()
{
    btnImg->setUserInteractionEnabled(false);
    failLab->setHidden(true);
    closeBtn->setHidden(true);
    getResouce = false;
    m_claim = Claim::Waiting;
    const std::shared_ptr<GiftList> gifts = dataArr.lock();
    if (!gifts || gifts->isEmpty()) {
        m_claim = Claim::Failed;
        return;
    }
    const QString giftid = gifts->first().giftid();
    GiftClaim::send(giftid, this, [this, giftid](bool accepted) { claimAnswered(giftid, accepted); });
}

void hongbao::claimAnswered(const QString &giftid, bool accepted)
{
    if (m_claim != Claim::Waiting)
        return;
    if (!accepted) {
        m_claim = Claim::Failed;
        return;
    }
    m_claim = Claim::Accepted;
    getResouce = true;
    if (const std::shared_ptr<GiftList> gifts = dataArr.lock())
        gifts->removeGift(giftid);
}

void hongbao::setBtnselecetAction() { btnImg->setSelected(true); }

void hongbao::halfTurn()
{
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
    closePacket();
}

void hongbao::stopCoin()
{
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
    NotificationCenter::defaultCenter().post(QStringLiteral("motai"));

    btnImg->setAlpha(1);
    Animation::Options fade;
    fade.duration = 0.5;
    fade.curve = Animation::linear();
    Animation::animate(this, fade, [this] { btnImg->setAlpha(0); });

    const qreal a = flightHeight();
    rememberPlaces();
    Animation::animate(this, 0.4, [this, a] {
        moveCentreY(topImg, a);
        topImg->setScale(1.5);
        for (View *line : std::initializer_list<View *>{lab, nameLab, levelLab})
            moveCentreY(line, a + 100);
        moveCentreY(photoImg, a + 200);
    });
    Animation::animate(
        this, 0.5,
        [this] {
            moveCentreY(botImg, 600);
            botImg->setScale(1.5);
        },
        [this](bool finished) { animationDidStop(QString(), finished); });
}

void hongbao::closePacket()
{
    removeFromSuperview();
    moveCentreY(topImg, upy);
    topImg->setScale(1);
    moveCentreY(botImg, dowy);
    botImg->setAlpha(1);
    botImg->setScale(1);
    const QList<std::pair<View *, qreal>> remembered{{lab, labup}, {nameLab, namey}, {levelLab, level}, {photoImg, photoy}};
    for (const auto &[part, y] : remembered) {
        moveCentreY(part, y);
        part->setAlpha(1);
    }
    btnImg->setAlpha(1);
    btnImg->setSelected(false);
    btnImg->setRotationY(0);
    btnImg->setUserInteractionEnabled(true);
    failLab->setHidden(true);
    closeBtn->setHidden(true);
    m_claim = Claim::None;
}
