/*
 * Asks the server for the signed-in member's gifts and invites the member to draw for them in a
 * popup over the key window. A good reply goes from requestLottery through a worker to applyGifts,
 * which stores the list in LdataArr and shows the popup if drawing is enabled. Accepting hands
 * that list to the draw screen and closes the popup; refusing only closes it. The popup is built
 * at its first showing, then taken off the window and put back as needed.
 */
#include "lobby/HallViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "betting/ServerRecord.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "prizes/LotteryViewController.h"

#include <QJsonObject>

namespace {

constexpr qreal invitationWidth = 320;
constexpr qreal invitationHeight = 363;
constexpr qreal invitationSeconds = 0.1;
// The first two failed gift requests of a home screen are asked again.
constexpr int giftRetries = 2;

Button *invitationButton(const QRectF &frame, const QString &picture)
{
    auto *button = new Button(frame);
    button->setBackgroundImage(Images::named(picture));
    // The pressed picture is found by name: the normal one's with "_an" added, so both have to
    // exist as a pair.
    button->setBackgroundImage(Images::named(picture + QStringLiteral("_an")), Button::State::Highlighted);
    return button;
}

}  // namespace

void HallViewController::requestLottery()
{
    if (!Common::userIsLogin())
        return;
    // Stands for this one request. The reply checks it before doing anything, and the worker's
    // result is tied to it as well.
    const QPointer<QObject> request = m_giftsRequest.start();
    httpManager->httpGetManager(
        QStringLiteral("%1/api/User/GetGift?memberid=%2")
            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid())),
        {}, this,
        [this, request](const QJsonValue &reply) {
            QJsonObject envelope = reply.toObject();
            if (!request || Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return;
            // The gifts are built on a worker; only the latest request's are applied.
            ServerRecord::listOffMain<LotteryModel>(
                request, envelope.take(QStringLiteral("gifts")),
                [this, envelope](QList<LotteryModel> gifts) { applyGifts(envelope, std::move(gifts)); });
        },
        [this](const QString &) {
            // Counting from 0, the failures at 0 and 1 ask again at once and the one at 2 gives
            // up, which makes three requests at most in one run. The count isn't set back here, so
            // a later run gets only the retries that are left. A reply whose flag isn't 1 is no
            // failure and isn't retried.
            const bool retry = requestLotterynum < giftRetries;
            ++requestLotterynum;
            if (retry)
                requestLottery();
        });
}

void HallViewController::applyGifts(const QJsonObject &envelope, QList<LotteryModel> gifts)
{
    // The enabled state is stored and reloadTab is posted even when there are no gifts. An empty
    // list leaves the earlier one in LdataArr and shows no invitation.
    const bool enabled = Strings::integerValue(envelope.value(QStringLiteral("enabled"))) == 1;
    AppState::shared()->enabled = enabled ? 1 : 0;
    if (!gifts.isEmpty()) {
        // Has to come before the invitation, which prints the size of this list as the number of
        // draws.
        LdataArr->replaceWith(std::move(gifts));
        if (enabled)
            LotteryAnimationWithStr(ServerRecord::fieldText(envelope.value(QStringLiteral("title"))));
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("reloadTab"));
}

void HallViewController::addLottery()
{
    _backView = new View(Screen::bounds());
    _backView->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
    // Centred across, with its middle 80 points above the screen's: on a 667-point screen the
    // panel's top is at 72.
    LotteryView = new View(QRectF((Screen::width() - invitationWidth) / 2,
                                  Screen::height() / 2 - 80 - invitationHeight / 2, invitationWidth, invitationHeight));
    LotteryView->setBackgroundColor(Color::clear());
    _backView->addSubview(LotteryView);

    auto *picture = new ImageView(LotteryView->bounds());
    picture->setImageNamed(QStringLiteral("img_tanchuang_di"));
    LotteryView->addSubview(picture);

    auto *title = new Label(QRectF(0, 168, invitationWidth, 22));
    title->setFont(Font::system(15));
    title->setTextColor(Color::rgb(85, 85, 85));
    title->setTextAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("按昨天充值量"));
    LotteryView->addSubview(title);
    tishiLab = title;

    auto *count = new Label(QRectF(0, 204, invitationWidth, 24));
    count->setFont(Font::system(16));
    count->setTextColor(Color::rgb(255, 128, 0));
    count->setTextAlignment(Qt::AlignCenter);
    LotteryView->addSubview(count);
    choujiangLab = count;

    // The buttons stand evenly: 28 points of margin, 124 of button, a gap of 16, 124 of button and
    // 28 of margin make up the 320 of the panel.
    const qreal buttonTop = invitationHeight - 76;
    Button *accept = invitationButton(QRectF(28, buttonTop, 124, 44), QStringLiteral("img_anniu_shishouqi"));
    accept->setAction([this] { LotteryAction(); });
    LotteryView->addSubview(accept);
    Button *refuse = invitationButton(QRectF(168, buttonTop, 124, 44), QStringLiteral("img_anniu_jujue"));
    refuse->setAction([this] { CancelAction(); });
    LotteryView->addSubview(refuse);
}

void HallViewController::LotteryAnimationWithStr(const QString &title)
{
    // Closing only detaches the popup from the window, so it is built once and later showings
    // merely change its texts. The labels set below exist only after this step.
    if (!_backView)
        addLottery();
    Window *window = Window::key();
    window->addSubview(_backView);
    window->bringSubviewToFront(_backView);
    NotificationCenter::defaultCenter().post(QStringLiteral("tanchuNotification"));
    tishiLab->setText(title);
    choujiangLab->setText(QStringLiteral("★ 您可以抽奖%1次 ★").arg(LdataArr->size()));

    // The start values are set outside the animations, so that each showing begins transparent and
    // at a tenth of its size, whatever state the last one left behind.
    _backView->setAlpha(0);
    Animation::animate(this, invitationSeconds, [this] { _backView->setAlpha(1); });
    LotteryView->setScale(0.1);
    Animation::Options grow;
    grow.duration = invitationSeconds;
    grow.curve = Animation::easeIn();
    Animation::animate(this, grow, [this] { LotteryView->setScale(1); });
}

void HallViewController::LotteryAction()
{
    auto *wheel = new LotteryViewController;
    // The list is handed over before the push, so the draw screen has it from the start.
    wheel->dataArr = LdataArr;
    TabBarRoot *root = AppState::shared()->customTabBar;
    NavigationController *navigation = root ? root->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(wheel, true);
    else
        delete wheel;
    CancelAction();
}

void HallViewController::CancelAction()
{
    Animation::animate(this, invitationSeconds, [this] { _backView->setAlpha(0); });
    Animation::Options shrink;
    shrink.duration = invitationSeconds;
    shrink.curve = Animation::easeOut();
    // Only the shrink reports its end. It runs as long as the fade, and its end is what takes the
    // popup off the window.
    Animation::animate(this, shrink, [this] { LotteryView->setScale(0.1); },
                       [this](bool finished) { animationDidStop(QStringLiteral("lottery"), finished); });
}

void HallViewController::animationDidStop(const QString &key, bool finished)
{
    Q_UNUSED(finished);
    // Cut short or not; but not when a newer reply has shown it again meanwhile.
    if (key == QLatin1String("lottery") && _backView->alpha() == 0)
        _backView->removeFromSuperview();
}
