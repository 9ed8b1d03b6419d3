/*
 * Shows the wallet's balance and leads on to recharging, binding a card and withdrawing. Each
 * appearance sends four independent requests: one writes the balance label, the other three each
 * write one field of m_facts, so their replies may come in any order. The card and withdrawal
 * buttons hand m_facts to the withdrawal gate and push their screen when it does not refuse. The
 * layout has to exist before the requests go out, because the balance request writes to its label
 * at once.
 */
#include "wallet/purseVC.h"

#include "Common/AFHttpRequestManager.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "wallet/RechargeVC.h"
#include "wallet/WalletApi.h"
#include "wallet/WithdrawalGateRefusal.h"
#include "wallet/bankVC.h"
#include "wallet/withdrawCashVC.h"

#include <QJsonObject>

namespace {

// Gives the three wallet buttons one look; the caller adds the result to a view and sets its
// action. The width leaves 40 on both sides, so a screen 375 wide gets a button of 295.
Button *walletButton(const QString &title, qreal top)
{
    auto *button = new Button(QRectF(40, top, Screen::width() - 80, 44));
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setFont(Font::system(17));
    button->setBackgroundImage(Images::named(QStringLiteral("img_qb_anniu")));
    button->setBackgroundImage(Images::named(QStringLiteral("img_qb_anniu_an")), Button::State::Highlighted);
    return button;
}

}  // namespace

purseVC::purseVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

void purseVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("qb-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    // Creates the buttons and the balance label, which are null until then, so it must come before
    // the actions are set.
    layOut();
    setCashBtn->setAction([this] { setCashBtnClick(); });
    bankBtn->setAction([this] { bankBtnClick(); });
    getCashBtn->setAction([this] { gettCashBtnClick(); });
    isSetPayPassword();
    // One touch at a time reaches the screen's buttons: the platform tracks a single touch.
}

void purseVC::layOut()
{
    const qreal top = navigationViewHeight();
    auto *card = new View(QRectF(16, top + 20, Screen::width() - 32, 120));
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(8);
    view()->addSubview(card);
    auto *caption = new Label(QRectF(20, 20, card->frame().width() - 40, 20));
    caption->setText(QStringLiteral("账户余额"));
    caption->setFont(Font::system(14));
    caption->setTextColor(Color::rgb(102, 102, 102));
    card->addSubview(caption);
    amountLa = new Label(QRectF(20, 55, card->frame().width() - 40, 40));
    amountLa->setFont(Font::bold(28));
    amountLa->setTextColor(Color::rgb(242, 107, 43));
    card->addSubview(amountLa);

    // With the card 120 high and starting at top + 20, the buttons start at top + 180, top + 244
    // and top + 308: a step of 64 is the height of 44 plus a gap of 20.
    const qreal buttonsTop = card->frame().bottom() + 40;
    setCashBtn = walletButton(QStringLiteral("充值"), buttonsTop);
    bankBtn = walletButton(QStringLiteral("绑定银行卡"), buttonsTop + 64);
    getCashBtn = walletButton(QStringLiteral("提现"), buttonsTop + 128);
    for (Button *button : {setCashBtn, bankBtn, getCashBtn})
        view()->addSubview(button);
}

// Asking again here lets a card bound on the pushed screen count once the member comes back.
void purseVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    getAmount();
    isSetPayPassword();
    getBankInformation();
    isSetPhone();
}

void purseVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// The loading text stays until a reply with flag "1" brings the amount; another flag or a failed
// request leaves it.
void purseVC::getAmount()
{
    amountLa->setText(QStringLiteral("获取中..."));
    m_http->httpGetManager(
        WalletApi::userAmount(), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            if (Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1"))
                amountLa->setText(Strings::textForm(answer.value(QStringLiteral("result"))) + QStringLiteral(" 元宝"));
        },
        {});
}

// The member pointer picks which fact the reply fills, so one method serves all three questions.
// Until a reply arrives, and after a failure, the fact keeps its earlier value.
void purseVC::askFact(const QString &url, const QString &key, std::optional<QString> WithdrawalGate::Facts::*fact)
{
    m_http->httpGetManager(
        url, {}, this,
        [this, key, fact](const QJsonValue &reply) {
            // A reply that is not an object reads as an empty one, so factOf then receives an
            // undefined value.
            m_facts.*fact = WithdrawalGate::factOf(reply.toObject().value(key));
        },
        {});
}

void purseVC::isSetPayPassword()
{
    askFact(WalletApi::payPasswordState(), QStringLiteral("flag"), &WithdrawalGate::Facts::passwordFlag);
}

void purseVC::getBankInformation()
{
    askFact(WalletApi::bankCardState(), QStringLiteral("flag"), &WithdrawalGate::Facts::bankFlag);
}

void purseVC::isSetPhone()
{
    // This answer is read from "state", while the password and card answers come under "flag".
    askFact(WalletApi::telephoneState(), QStringLiteral("state"), &WithdrawalGate::Facts::setPhone);
}

void purseVC::setCashBtnClick()
{
    auto *hub = new RechargeVC;
    // Set before the push, so the value is in place when the recharge screen loads.
    hub->enterType = 2;
    navigationController()->pushViewController(hub, true);
}

void purseVC::bankBtnClick()
{
    // A true result means the gate has refused, and nothing is pushed. Facts still unanswered are
    // passed on as they are.
    if (!WithdrawalGate::refuse(m_facts, WithdrawalGate::Copy::WalletHome, navigationController()))
        navigationController()->pushViewController(new bankVC, true);
}

void purseVC::gettCashBtnClick()
{
    if (!WithdrawalGate::refuse(m_facts, WithdrawalGate::Copy::WalletHome, navigationController()))
        navigationController()->pushViewController(new withdrawCashVC, true);
}
