/*
 * Turns a typed amount into a recharge order in a chain of steps: goZhifuBut checks and keeps the
 * amount, getPayNumbTypeWith asks whether the channel is open, readDatazhifuWith places the order
 * and orderArrived opens the payment page. The Next button is passed along the chain and stays
 * grey until some outcome calls setBusy with false. The first two steps belong to the screen; from
 * the order on, the callbacks hold guarded pointers and copies, since the screen may be gone by
 * then. The channel lists must be filled before the view loads, because lookUpChannel reads them
 * once.
 */
#include "wallet/ChatRechargeVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/MemberRequests.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"
#include "wallet/ChatRechargeTVC.h"
#include "wallet/PayTypes.h"
#include "wallet/NavigationTitle.h"
#include "wallet/WalletLabel.h"
#include "wallet/RechargeAmount.h"
#include "wallet/ReplyText.h"
#include "wallet/WalletApi.h"

#include <QJsonObject>
#include <QPointer>

namespace {

const QString nextImage = QStringLiteral("img_wxcz_xiayibu");
const QString nextBusyImage = QStringLiteral("img_wxcz_xiayibu_hui");

}  // namespace

ChatRechargeVC::ChatRechargeVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this))
{
}

ChatRechargeVC::~ChatRechargeVC() = default;

void ChatRechargeVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    // Set before buildContent, which places diView by it; getAmount and the texts below then need
    // the labels it makes.
    topLine = Screen::isTallScreen() ? 88 : 64;
    buildContent();
    getAmount();
    userLab->setText(UserManager::sharedUser()->user_name());
    lookUpChannel();

    const QString name = PayTypes::channelName(int(payType));
    // Needs lookUpChannel to have set resolve2. Values 4 and 5 drop the hint about scanning, and
    // the payment page hides its scanning steps for the same two.
    const bool page = resolve2 == 4 || resolve2 == 5;
    const QString channel = page ? QStringLiteral("%1支付").arg(name) : QStringLiteral("%1支付(扫一扫直接到账)").arg(name);
    smZhifu->setText(channel);
    tishiLab->setText(channel + QStringLiteral(":方便快捷,支付完成立即到账。"));
    addNavigationTitle(navigationView(), QStringLiteral("%1支付").arg(name));

    diView->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { quxiaoAciton(); }));
    czMoneyText->setTextDidChange([this] { changeWithEdit(); });
}

// Frames are relative to their parent: diView already starts at topLine, and the account card lies
// 10 below that. At a width of 375 the balance label spans 95 to 320, which leaves room for the
// refresh button at 325.
void ChatRechargeVC::buildContent()
{
    const qreal width = Screen::width();
    diView = new View(QRectF(0, topLine, width, Screen::height() - topLine));
    view()->addSubview(diView);
    auto *account = new View(QRectF(0, 10, width, 80));
    account->setBackgroundColor(Color::white());
    diView->addSubview(account);
    const QColor dark = Color::rgb(51, 51, 51);
    addWalletLabel(account, QRectF(15, 10, 80, 25), 15, dark, QStringLiteral("充值账号:"));
    userLab = addWalletLabel(account, QRectF(95, 10, width - 110, 25), 15, dark);
    addWalletLabel(account, QRectF(15, 45, 80, 25), 15, dark, QStringLiteral("账户余额:"));
    moneyLab = addWalletLabel(account, QRectF(95, 45, width - 150, 25), 15, Color::rgb(255, 102, 0));
    shuaxinBut = new Button(QRectF(width - 50, 42, 30, 30));
    shuaxinBut->setImage(Images::named(QStringLiteral("img_cz_shuaxin")), Button::State::Normal);
    shuaxinBut->setAction([this] { shauxinB(); });
    account->addSubview(shuaxinBut);

    smZhifu = addWalletLabel(diView, QRectF(15, 105, width - 30, 22), 15, dark);
    tishiLab = addWalletLabel(diView, QRectF(15, 130, width - 30, 36), 12, Color::rgb(137, 137, 137));
    tishiLab->setNumberOfLines(2);
    smJin = addWalletLabel(diView, QRectF(15, 168, width - 30, 20), 12, Color::rgb(255, 102, 0),
                         QStringLiteral("金额范围:"));

    czMoneyText = new TextField(QRectF(15, 196, width - 30, 44));
    czMoneyText->setBackgroundColor(Color::white());
    czMoneyText->setCornerRadius(4);
    czMoneyText->setBlankLeftView(10);
    czMoneyText->setPlaceholder(QStringLiteral("请输入充值金额"));
    czMoneyText->setKeyboardType(TextField::KeyboardType::NumberPad);
    diView->addSubview(czMoneyText);

    nextBut = new Button(QRectF(15, 265, width - 30, 44));
    nextBut->setBackgroundImage(Images::named(nextImage), Button::State::Normal);
    nextBut->setAction([this] { goZhifuBut(nextBut); });
    diView->addSubview(nextBut);
}

// The four lists are parallel: with typeArr [3, 7] and type 7, index 1 also picks the maximum, the
// minimum and the resolve value. The loop does not stop at a match, so the last of several equal
// ids wins. Without a match the range and resolve2 keep their values and smJin keeps its bare
// caption.
void ChatRechargeVC::lookUpChannel()
{
    for (qsizetype i = 0; i < typeArr.size(); ++i) {
        if (Strings::integerValue(typeArr.at(i)) != type)
            continue;
        maxInt = Strings::integerValue(maxArr.at(i));
        minInt = Strings::integerValue(minArr.at(i));
        resolve2 = Strings::integerValue(resolveType.at(i));
        smJin->setText(QStringLiteral("金额范围:%1-%2元,推荐使用,支付后立即到账")
                           .arg(Strings::textForm(minArr.at(i)), Strings::textForm(maxArr.at(i))));
    }
}

void ChatRechargeVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// Runs when the view loads, on the refresh button, and after an order whose outcome is unknown.
// The waiting text replaces the old balance at once, so an outdated figure is not taken for the
// new one.
void ChatRechargeVC::getAmount()
{
    moneyLab->setText(QStringLiteral("获取中..."));
    HttpSession::get(WalletApi::userAmount(), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this), [this](const QJsonValue &reply) {
        const QJsonObject object = reply.toObject();
        if (Strings::textForm(object.value(QLatin1String("flag"))) == QLatin1String("1"))
            updataMoneyWithStr(Strings::textForm(object.value(QLatin1String("result"))));
    }, {});
}

void ChatRechargeVC::updataMoneyWithStr(const QString &money) { moneyLab->setText(money); }

void ChatRechargeVC::shauxinB() { getAmount(); }

void ChatRechargeVC::quxiaoAciton() { czMoneyText->resignFirstResponder(); }

// Cuts the text to the length that goes with the channel's maximum. It is written back only when
// it differs, so text that already fits is left alone and a change caused by setText itself goes
// no further.
void ChatRechargeVC::changeWithEdit()
{
    const QString capped = RechargeAmount::lengthCapped(czMoneyText->text(), maxInt);
    if (capped != czMoneyText->text())
        czMoneyText->setText(capped);
}

// Static and tolerant of null, because callbacks pass it a QPointer that is empty once the button
// has gone with its screen.
void ChatRechargeVC::setBusy(Button *button, bool busy)
{
    if (!button)
        return;
    button->setBackgroundImage(Images::named(busy ? nextBusyImage : nextImage), Button::State::Normal);
    button->setUserInteractionEnabled(!busy);
}

void ChatRechargeVC::goZhifuBut(Button *sender)
{
    // The range comes from lookUpChannel, and the state of the network is checked together with
    // the amount. A failed check shows its toast and leaves Next active, as nothing has been sent.
    const RechargeAmount::Check checked =
        RechargeAmount::check(czMoneyText->text(), minInt, maxInt, AppState::shared()->isNotReachable());
    if (!checked.passes()) {
        Common::showLoginSuccView(checked.toast);
        return;
    }
    setBusy(sender, true);
    // Taken now because the field can still be edited while the requests run. The number goes into
    // the order, the text onto the payment page.
    type2 = type;
    trueMoney = checked.amount;
    trueMoneyText = czMoneyText->text();
    getPayNumbTypeWith(sender);
}

// Asks for the channels open at this moment, since the lists given to the screen may be outdated.
// Nothing has been ordered yet, so a failure here only needs the button activated again.
void ChatRechargeVC::getPayNumbTypeWith(Button *sender)
{
    ResolveTemp = resolve2;
    QPointer<Button> button(sender);
    m_http->httpGetManager(
        WalletApi::payState(), {}, this,
        [this, button](const QJsonValue &reply) {
            const QJsonObject object = reply.toObject();
            if (Strings::integerValue(object.value(QLatin1String("flag"))) != 1) {
                setBusy(button, false);
                return;
            }
            // Despite its name, the field is compared with the payment id. For type 7, entries of
            // 3 and 7 match at the second, and the order goes ahead with the button still grey.
            for (const QJsonValue &channel : object.value(QLatin1String("result")).toArray())
                if (Strings::integerValue(channel.toObject().value(QLatin1String("IsSdkEffective"))) == type)
                    return readDatazhifuWith(button);
            // No entry matched, so the channel is closed and nothing is ordered. The button
            // becomes active once the alert is answered.
            CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"),
                                                               QStringLiteral("此充值方式已关闭,请返回选择其他充值方式"),
                                                               [button](const QString &) { setBusy(button, false); });
        },
        [button](const QString &) { setBusy(button, false); });
}

// Places the order. The callbacks capture no bare `this`: they work through `self` and `button`,
// which turn null with the screen, and through static methods.
void ChatRechargeVC::readDatazhifuWith(Button *sender)
{
    QPointer<Button> button(sender);
    QPointer<ChatRechargeVC> self(this);
    // What the payment page shows: the order as chosen now.
    PageFiller fillPage = [jine = trueMoneyText, type2 = type2, resolve = ResolveTemp, payType = payType,
                           remarkStr = remarkStr](ChatRechargeTVC *page) {
        page->jine = jine;
        page->type = type2;
        page->resolve = resolve;
        page->payType = payType;
        page->remarkStr = remarkStr;
    };
    // The order is made whether or not the member stays on the screen, so the
    // request belongs to the member who asked and its outcome shows on the window.
    m_http->httpGetOnce(
        WalletApi::reCharge(trueMoney, type), {}, MemberRequests::context(),
        [self, button, fillPage](const QJsonValue &reply) {
            setBusy(button, false);
            orderArrived(self, reply, fillPage);
        },
        [self, button](const QString &) {
            // A failed request does not prove that no order was made, so the member is told that
            // the outcome is uncertain, rather than that it failed. The balance is read again only
            // if the screen still exists.
            UncertainOutcome::tell(
                UncertainOutcome::accountRecords,
                [self] {
                    if (self)
                        self->getAmount();
                },
                {}, [button] { setBusy(button, false); });
        });
}

// Static because `self` may already be null. It sorts the reply by flag: 0 is a refusal with a
// message, a negative one a refusal without, and anything else is read as an order.
void ChatRechargeVC::orderArrived(const QPointer<ChatRechargeVC> &self, const QJsonValue &reply,
                                  const PageFiller &fillPage)
{
    const QJsonObject object = reply.toObject();
    const QJsonValue flag = object.value(QLatin1String("flag"));
    const QString failed = QStringLiteral("请求失败");
    if (Strings::textForm(flag) == QLatin1String("0")) {
        const QString message = replyText(object.value(QLatin1String("msg")));
        // Without a message there is only the general toast and the member stays here; with one,
        // OK goes back a screen if this one still exists.
        if (message.isEmpty())
            return Common::showLoginSuccView(failed);
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), message, [self](const QString &) {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
        return;
    }
    // A negative flag (the sign-in dropped, a ban, a refusal) orders nothing.
    if (Strings::integerValue(flag) < 0)
        return Common::showLoginSuccView(failed);
    const QString orderId = Strings::textForm(object.value(QLatin1String("result")));
    // Stored before the payment address is looked at, so the id is kept even when no payment page
    // can be opened.
    UserDefaults::standard().setString(QStringLiteral("orderid"), orderId);
    const QString payurl = object.value(QLatin1String("payurl")).toString();
    // Once the member has left the screen, the page goes on the app's root.
    NavigationController *navigation = self ? self->navigationController() : TabBarRoot::rootNavigation();
    if (payurl.isEmpty() || !navigation)
        return Common::showLoginSuccView(failed);
    // Made only after the checks above, so no page is created that nothing would show. The id and
    // the address come from the reply, the rest from fillPage, and all must be set before the push
    // because the page reads them as its view loads.
    auto *page = new ChatRechargeTVC;
    page->dingdan = orderId;
    page->erweima = payurl;
    fillPage(page);
    navigation->pushViewController(page, true);
}
