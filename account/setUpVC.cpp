/*
 * Shows the settings rows and the sign-out button, and decides what each tap may open. Each time
 * the screen appears it asks the server for two facts, whether a withdrawal password is set and
 * whether a phone is bound, and keeps them in m_facts. The bank card and withdrawal password rows
 * pass those facts to WithdrawalGate::refuse and open their screen only when it does not refuse.
 * Signing out sends the server request first and then takes down the local session, the screen and
 * the chat connection.
 */
#include "account/setUpVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "account/CacheClearing.h"
#include "account/ShowPhone.h"
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "wallet/WalletApi.h"
#include "wallet/WithdrawalGateRefusal.h"
#include "wallet/bankVC.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

namespace {

// Returns a row with no parent and no action; layOut adds both. The frame starts 10 points from
// the left and is 20 narrower than the screen, so both margins are equal.
Button *settingsRow(const QString &title, qreal top)
{
    auto *row = new Button(QRectF(10, top, Screen::width() - 20, 44));
    row->setTitle(title);
    row->setTitleColor(Color::rgb(51, 51, 51));
    row->setFont(Font::system(16));
    row->setBackgroundImage(Images::named(QStringLiteral("wode-tl-di")));
    row->setBackgroundImage(Images::named(QStringLiteral("wode-tl-di-an")), Button::State::Highlighted);
    return row;
}

}  // namespace

setUpVC::setUpVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

void setUpVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    setNavTitleImg(QStringLiteral("shezhi-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    layOut();
    // One touch at a time reaches the screen's buttons: the platform tracks a single touch.
}

void setUpVC::layOut()
{
    const qreal top = navigationViewHeight() + 10;
    // The order here is the order on the screen. Rows are 44 high and placed every 54 points,
    // which leaves gaps of 10: the five start at top, top + 54 and so on to top + 216. The loop
    // ends with rowTop at top + 270, so the sign-out button starts at top + 300.
    const struct {
        QString title;
        std::function<void(Button *)> action;
    } rows[] = {
        {QStringLiteral("银行卡"), [this](Button *) { bankBtnClick(); }},
        {QStringLiteral("登录密码"), [this](Button *) { alterPassBtnCllick(); }},
        {QStringLiteral("提现密码"), [this](Button *) { safePass(); }},
        {QStringLiteral("手机绑定"), [this](Button *) { phoneBtnClick(); }},
        {QStringLiteral("清除缓存"), [this](Button *button) { clearBtnClick(button); }},
    };
    qreal rowTop = top;
    for (const auto &row : rows) {
        Button *button = settingsRow(row.title, rowTop);
        // The action is copied into the closure because the rows array is gone once layOut
        // returns, long before a tap.
        button->setAction([button, action = row.action] { action(button); });
        view()->addSubview(button);
        rowTop += 54;
    }
    auto *signOut = new Button(QRectF(40, rowTop + 30, Screen::width() - 80, 44));
    signOut->setTitle(QStringLiteral("退出登录"));
    signOut->setTitleColor(Color::white());
    signOut->setFont(Font::system(17));
    signOut->setBackgroundImage(Images::named(QStringLiteral("img_qb_anniu")));
    signOut->setBackgroundImage(Images::named(QStringLiteral("img_qb_anniu_an")), Button::State::Highlighted);
    signOut->setAction([this] { logout(); });
    view()->addSubview(signOut);
}

void setUpVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    // Asked again on each appearance because the screens opened from here can set the password or
    // bind a phone. The two answers fill separate fields of m_facts, so they may arrive in either
    // order.
    isSetPayPassword();
    isSetPhone();
}

void setUpVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void setUpVC::isSetPayPassword()
{
    // There is no failure handler: after a lost request the fact keeps the value it had.
    // isSetPhone works the same way.
    m_http->httpGetManager(
        WalletApi::payPasswordState(), {}, this,
        [this](const QJsonValue &reply) {
            m_facts.passwordFlag = WithdrawalGate::factOf(reply.toObject().value(QStringLiteral("flag")));
        },
        {});
}

void setUpVC::isSetPhone()
{
    m_http->httpGetManager(
        WalletApi::telephoneState(), {}, this,
        [this](const QJsonValue &reply) {
            m_facts.setPhone = WithdrawalGate::factOf(reply.toObject().value(QStringLiteral("state")));
        },
        {});
}

void setUpVC::bankBtnClick()
{
    // The gate is checked up to the password step here, but only up to the phone step in safePass,
    // since the screen opened there is the one that sets the password.
    if (WithdrawalGate::refuse(m_facts, WithdrawalGate::Copy::Settings, navigationController(),
                               WithdrawalGate::Step::Password))
        return;
    auto *bank = new bankVC;
    bank->setType(2);
    navigationController()->pushViewController(bank, true);
}

void setUpVC::alterPassBtnCllick() { navigationController()->pushViewController(new alterPassVC, true); }

void setUpVC::safePass()
{
    if (!WithdrawalGate::refuse(m_facts, WithdrawalGate::Copy::Settings, navigationController(),
                                WithdrawalGate::Step::Phone))
        navigationController()->pushViewController(new safePassVC, true);
}

void setUpVC::phoneBtnClick()
{
    const QString phone = UserManager::sharedUser()->phone();
    // A stored number shorter than three characters, such as an empty one, counts as no bound
    // phone and opens the binding screen. An 11-digit number is shown instead.
    if (phone.size() < 3) {
        navigationController()->pushViewController(new setPhoneVC, true);
        return;
    }
    auto *shown = new ShowPhone;
    shown->setPhoneStr(phone);
    navigationController()->pushViewController(shown, true);
}

void setUpVC::clearBtnClick(Button *button)
{
    // The row stays disabled until the report alert is answered, so one clearing cannot start
    // during another. The button is held by QPointer because the screen may go, and the button
    // with it, while the alert is up.
    button->setUserInteractionEnabled(false);
    QPointer<Button> guarded(button);
    CacheClearing::clear(this, [guarded](qint64 bytes) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), CacheClearing::reportText(bytes),
                                                           [guarded](const QString &) {
                                                               if (guarded)
                                                                   guarded->setUserInteractionEnabled(true);
                                                           });
    });
}

void setUpVC::logoutWithUser()
{
    // The request outlives this screen, which goes at once.
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/Api/User/Logout?memberid=%2")
            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid())),
        {}, QCoreApplication::instance(), [](const QJsonValue &) {}, {});
}

void setUpVC::logout()
{
    // This must come before loginQuit, because the request is built from the id of the member who
    // is still signed in.
    logoutWithUser();
    Common::loginQuit();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(false);
    TabBarRoot::setNumberLabHidden(true);
    // The root is checked because the shared state may hold no tab bar.
    if (TabBarRoot *root = AppState::shared()->customTabBar)
        root->setSelectedIndex(0);
    XMPPManager::sharedManager()->disconnect();
}
