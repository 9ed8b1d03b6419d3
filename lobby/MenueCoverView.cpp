/*
 * Builds the side menu at full size inside a scroll view of no height, then unrolls it by
 * animating the panel's and the scroll view's frames together. The constructor lays out the
 * controls first and sends its requests after, since the replies write into the labels, the dot
 * and the gate facts. `isShow` steers the layout pass: set, it drives the panel to the screen's
 * bounds. Closing clears it, rolls both frames back to zero height and then removes and deletes
 * the panel. The menu's items push their screens through the tab root and leave the panel itself
 * in place.
 */
#include "lobby/MenueCoverView.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberBalance.h"
#include "Common/MemberRequests.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "lobby/HallGeometry.h"
#include "lobby/MenuGate.h"
#include "lobby/MessageViewController.h"
#include "lobby/UnreadChecks.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/SwipeGesture.h"
#include "wallet/RechargeVC.h"
#include "wallet/WalletApi.h"
#include "wallet/purseVC.h"

#include <QJsonObject>
#include <QUrl>

namespace {

// Shared by unrolling and rolling up, so that both take the same time.
constexpr double unrollSeconds = 0.4;
const QColor menuTextColor = Color::rgb(51, 51, 51);

Label *menuLabel(const QRectF &frame, const QString &text, qreal points, const QColor &color)
{
    auto *label = new Label(frame);
    label->setText(text);
    label->setFont(Font::system(points));
    label->setTextColor(color);
    return label;
}

Button *imageButton(const QRectF &frame, const QString &image, const QString &pressed = {})
{
    auto *button = new Button(frame);
    button->setBackgroundImage(Images::named(image));
    // Without a pressed picture no image is set for the highlighted state.
    if (!pressed.isEmpty())
        button->setBackgroundImage(Images::named(pressed), Button::State::Highlighted);
    return button;
}

}  // namespace

MenueCoverView::MenueCoverView(const QRectF &frame) : View(frame), m_http(new AFHttpRequestManager(this))
{
    setBackgroundColor(Color::clear());
    // The children are placed for a full screen while the panel starts with no height; clipping
    // hides what lies below its edge until it unrolls.
    setClipsToBounds(true);
    menueScrollView = new ScrollView(QRectF(0, 0, Screen::width(), 0));
    // The content has the screen's size from the start, so unrolling only uncovers it and nothing
    // inside has to be placed again.
    menueScrollView->setContentSize(Screen::bounds().size());
    menueScrollView->setShowsVerticalScrollIndicator(false);
    menueScrollView->setBackgroundColor(Color::rgb(245, 241, 236));
    auto *background = new ImageView(Screen::bounds());
    background->setImageNamed(QStringLiteral("img_zh_beijing"));
    menueScrollView->addSubview(background);
    addSubview(menueScrollView);

    buildCloseControls();
    buildContent();
    // Must come after buildContent, which makes the balance label this writes to; getmessage below
    // needs the dot in the same way.
    getAmount();
    // Balances announced by other parts of the app take the same path to the label as the panel's
    // own reply.
    MemberBalance::observe(this, [this](const QString &balance) { updataMoneyWithStr(balance); });
    getmessage();
    auto *swipe = new SwipeGesture([this](GestureRecognizer &recognizer) { swipedGesture(recognizer); });
    swipe->setDirection(SwipeGesture::Direction::Up);
    menueScrollView->addGestureRecognizer(swipe);
    // This call and the next fill the facts that the withdraw button hands to the gate, asked now
    // so that they may be there before a tap.
    getBankInformation();
    isSetPhone();
}

void MenueCoverView::buildCloseControls()
{
    // The picture and the button share one frame: the image is only drawn, and the button added
    // after it takes the tap.
    const QRectF corner(0, HallGeometry::byHeight(20, 40), 44, 44);
    auto *cornerImage = new ImageView(corner);
    cornerImage->setImageNamed(QStringLiteral("img_zuohua_kai_teshu"));
    menueScrollView->addSubview(cornerImage);
    auto *cornerButton = new Button(corner);
    cornerButton->setAction([this] { cancelBtnClick(); });
    menueScrollView->addSubview(cornerButton);

    auto *rollUp = imageButton(QRectF((Screen::width() - 30) / 2, Screen::height() - HallGeometry::byHeight(40, 70), 19, 19),
                               QStringLiteral("img_zuohua_shanghua"));
    rollUp->setAction([this] { cancelBtnClick(); });
    menueScrollView->addSubview(rollUp);
}

void MenueCoverView::buildContent()
{
    // Each block is placed from the bottom of the one before, so a change of height moves all that
    // follows. With faceTop at 76 the picture ends at 138, the nickname runs from 150 to 170, the
    // buttons start at 190, the balance row at 246 and the item rows at 290.
    const qreal width = Screen::width();
    const qreal faceTop = HallGeometry::byHeight(76, 120);
    auto *face = new ImageView(QRectF((width - 62) / 2, faceTop, 62, 62));
    face->setContentMode(ImageView::ContentMode::AspectFill);
    // Half of the side of 62, which together with the clipping makes the picture a circle.
    face->setCornerRadius(31);
    face->setClipsToBounds(true);
    face->setBorderWidth(2);
    face->setBorderColor(Color::white());
    face->setBackgroundColor(Color::black());
    const QImage placeholder = Images::named(QStringLiteral("img_touxiang_moren"));
    const QString logo = UserManager::sharedUser()->userlogo();
    // A member without a picture gets the default one directly; otherwise it stands in while the
    // address loads.
    if (logo.isEmpty())
        face->setImage(placeholder);
    else
        face->setImageUrl(QUrl(logo), placeholder);
    menueScrollView->addSubview(face);

    auto *nickname = menuLabel(QRectF(20, face->frame().bottom() + 12, width - 40, 20),
                               UserManager::sharedUser()->nick_name(), 16, menuTextColor);
    nickname->setTextAlignment(Qt::AlignCenter);
    menueScrollView->addSubview(nickname);

    const qreal buttonsTop = nickname->frame().bottom() + 20;
    // The two buttons stand 10 to either side of the middle: on a width of 320 they cover 67 to
    // 150 and 170 to 253.
    auto *recharge = imageButton(QRectF(width / 2 - 83 - 10, buttonsTop, 83, 32), QStringLiteral("img_zh_chongzhi"),
                                 QStringLiteral("img_zh_chongzhi_an"));
    recharge->setTitle(QStringLiteral("充值"));
    recharge->setAction([this] { chongZhiBtnClick(); });
    auto *withdraw = imageButton(QRectF(width / 2 + 10, buttonsTop, 83, 32), QStringLiteral("img_zh_tixian"),
                                 QStringLiteral("img_zh_tixian_an"));
    withdraw->setTitle(QStringLiteral("提现"));
    withdraw->setAction([this] { tiXianBtnClick(); });
    menueScrollView->addSubview(recharge);
    menueScrollView->addSubview(withdraw);

    const qreal balanceTop = buttonsTop + 32 + 24;
    auto *balanceIcon = new ImageView(QRectF(30, balanceTop + 12, 20, 20));
    balanceIcon->setImageNamed(QStringLiteral("img_zh_yue"));
    menueScrollView->addSubview(balanceIcon);
    menueScrollView->addSubview(menuLabel(QRectF(58, balanceTop, 80, 44), QStringLiteral("余额"), 13, menuTextColor));
    yuanbLab = menuLabel(QRectF(width - 30 - 26, balanceTop, 26, 44), QStringLiteral("元宝"), 11, Color::rgb(179, 174, 169));
    // The unit stays hidden beside the waiting text; updataMoneyWithStr shows it with the first
    // balance.
    yuanbLab->setHidden(true);
    // Right-aligned and ending 4 before the unit, so that a balance of any length that fits stays
    // next to it.
    yuanbaoLab = menuLabel(QRectF(width - 30 - 26 - 164, balanceTop, 160, 44), QStringLiteral("获取中..."), 14,
                           Color::rgb(59, 133, 255));
    yuanbaoLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    menueScrollView->addSubview(yuanbaoLab);
    menueScrollView->addSubview(yuanbLab);

    const qreal rowsTop = balanceTop + 44;
    addRow(rowsTop, QStringLiteral("img_zh_qianbao"), QStringLiteral("我的钱包"), &MenueCoverView::myMoneyBtnClick);
    // A row is 44 high with a line of 1 under it, hence the step of 45.
    addRow(rowsTop + 45, QStringLiteral("img_zh_xiaoxi"), QStringLiteral("我的消息"), &MenueCoverView::myNewsBtnClick);
    // The dot belongs to the messages row, 60 right of where its caption starts. It is hidden
    // until getmessage learns of unread messages.
    messPoint = new ImageView(QRectF(58 + 60, rowsTop + 45 + 14, 8, 8));
    messPoint->setImageNamed(QStringLiteral("img_wdxx_weiduxiaoxi"));
    messPoint->setHidden(true);
    menueScrollView->addSubview(messPoint);
}

void MenueCoverView::addRow(qreal top, const QString &icon, const QString &caption, void (MenueCoverView::*action)())
{
    const qreal width = Screen::width();
    auto *iconView = new ImageView(QRectF(30, top + 12, 20, 20));
    iconView->setImageNamed(icon);
    menueScrollView->addSubview(iconView);
    menueScrollView->addSubview(menuLabel(QRectF(58, top, 120, 44), caption, 13, menuTextColor));
    // Added after the icon and caption and as wide as the line, so a tap anywhere on the row runs
    // the action.
    auto *button = new Button(QRectF(20, top, width - 40, 44));
    button->setAction([this, action] { (this->*action)(); });
    menueScrollView->addSubview(button);
    auto *line = new View(QRectF(20, top + 44, width - 40, 1));
    line->setBackgroundColor(Color::rgb(204, 204, 204));
    menueScrollView->addSubview(line);
}

void MenueCoverView::layoutSubviews()
{
    // While `isShow` is unset the target is the panel's present frame, so a layout pass only fits
    // the scroll view to it and never opens the panel.
    const QRectF target = isShow ? Screen::bounds() : frame();
    const QRectF scrollTarget(0, 0, Screen::width(), target.height());
    // Stops once both frames are in place; otherwise every later layout pass would start the
    // animation again.
    if (target == frame() && menueScrollView->frame() == scrollTarget)
        return;
    Animation::animate(this, unrollSeconds, [this, target, scrollTarget] {
        setFrame(target);
        menueScrollView->setFrame(scrollTarget);
    });
}

void MenueCoverView::cancelBtnClick()
{
    // Cleared before the animation, because a layout pass during the roll-up would otherwise aim
    // for the full screen again.
    isShow = false;
    const QRectF rolledUp(0, 0, Screen::width(), 0);
    Animation::animate(
        this, unrollSeconds,
        [this, rolledUp] {
            setFrame(rolledUp);
            menueScrollView->setFrame(rolledUp);
        },
        [this](bool) {
            // Runs when the roll-up has ended, so the panel stays visible until then. deleteLater
            // puts off the deletion until control is back in the event loop, as this handler still
            // belongs to the panel.
            removeFromSuperview();
            deleteLater();
        });
}

void MenueCoverView::swipedGesture(GestureRecognizer &recognizer)
{
    // The handler gets the general recognizer type, so anything but an upward swipe is ignored
    // here.
    const auto *swipe = qobject_cast<SwipeGesture *>(&recognizer);
    if (swipe && swipe->direction() == SwipeGesture::Direction::Up)
        cancelBtnClick();
}

void MenueCoverView::chongZhiBtnClick()
{
    auto *hub = new RechargeVC;
    // Set before the push, so the screen has its value when it is shown.
    hub->enterType = 3;
    TabBarRoot::push(hub);
}

// Hands over the facts as they stand at the tap, with those still unanswered left unset.
void MenueCoverView::tiXianBtnClick() { MenuGate::withdraw(m_facts); }

void MenueCoverView::myMoneyBtnClick() { TabBarRoot::push(new purseVC); }

void MenueCoverView::myNewsBtnClick() { TabBarRoot::push(new MessageViewController); }

void MenueCoverView::getAmount()
{
    // The waiting text stays if the request fails or the flag is not 1, since only an accepted
    // reply replaces it.
    yuanbaoLab->setText(QStringLiteral("获取中..."));
    HttpSession::get(
        WalletApi::userAmount(), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this),
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            // Flag and result are both read in text form; the balance goes to the label as the
            // server wrote it, without any reckoning.
            if (Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1"))
                updataMoneyWithStr(Strings::textForm(answer.value(QStringLiteral("result"))));
        },
        {});
}

void MenueCoverView::updataMoneyWithStr(const QString &text)
{
    yuanbaoLab->setText(text);
    yuanbLab->setHidden(false);
}

void MenueCoverView::getmessage()
{
    UnreadChecks::askUnreadMessages(this, [this](UnreadChecks::UnreadMessages answer, const QJsonValue &) {
        // Without an answer the dot keeps its state, so a failed check neither hides a known
        // unread message nor invents one.
        if (answer != UnreadChecks::UnreadMessages::NoAnswer)
            messPoint->setHidden(answer == UnreadChecks::UnreadMessages::None);
    });
}

void MenueCoverView::getBankInformation() { MenuGate::askCardAndPasswordFlags(m_http, this, m_facts); }

void MenueCoverView::isSetPhone() { MenuGate::askPhoneState(m_http, this, m_facts); }
