#pragma once
#include "Common/TabBarRoot.h"
#include "platform/net/HttpSession.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class AFHttpRequestManager;
class Button;
class ImageView;
class TextField;
class WPNumberLab;
class loginView;
class registerView;

// The root of the screens: four tab roots, each in its own navigation
// controller, under a bar of four buttons drawn here. Every tap of a tab
// button first passes the version gate (a newer version known from the
// server only shows the update alert) and then the sign-in gate (tabs 1
// to 3 need a signed-in member, otherwise the sign-in pop-up opens).
//
// The sign-in pop-up lives on its view: the log-in, registration and WeChat
// panels are parked below the screen and slide in over a full-screen
// backdrop. The WeChat account-setting panel goes onto the window.
//
// The tab navigation controllers are its children: the shown one gets the
// appearance calls of the tab root itself (a screen pushed over the tab
// bar, a modal presentation) and of every tab switch.
class CustomTabBarViewController : public TabBarRoot, public NavigationControllerDelegate {
    Q_OBJECT
public:
    explicit CustomTabBarViewController(QObject *parent = nullptr);
    ~CustomTabBarViewController() override;

    // The four tab navigation controllers; the tab root adopts them.
    void setViewControllers(const QList<NavigationController *> &controllers);
    QList<NavigationController *> viewControllers() const;

    // Shows the tab; an index that is not one of the tabs is ignored.
    void setSelectedIndex(int index);
    int selectedIndex() const override { return m_selectedIndex; }

    void tabBarButtonClicked(Button *button);
    void willShowViewController(NavigationController &navigation, ViewController *controller,
                                bool animated) override;
    // `direction` is 1 when the stack grew or kept its size, 0 when it shrank; neither uses it.
    void showTabBar(int direction, bool animated);
    void hideTabBar(int direction, bool animated);

    // The customer-service entry of the registration panels' service button.
    void lianxikefu(Button *kefubutton);

    // The sign-in pop-up: opening, closing, moving between its panels and
    // the keyboard.
    void checkShouYeIsLogin(std::function<void(const QString &)> block) override;
    virtual void tanchulogin();
    void deleteBtnClick();
    void zhuceFromLogin();
    void deleteBtnClick2();
    void findPassword();
    // Resigns the panels' fields and brings the panel on screen back to its place.
    void touchesEnded();
    bool textFieldShouldBeginEditing(TextField *field);
    bool textFieldShouldReturn(TextField *field);
    // Makes the log-in and registration buttons usable again.
    void jihuoanniu();
    // The IPv4 address of the interface "en0", or "error".
    static QString getIPAddress();

    // Log-in: a client-credential token first, then the request.
    void trueLoginClick();
    void getBeforeLginAcessToken(const QString &mode);
    // Request options carrying "Authorization" "Bearer <token>" (isLogin) or "Basic <token>".
    static HttpRequestOptions getAHTTPSessionManager(const QString &token, bool isLogin);
    void login();
    // "1": signed in; any other text is the message to show.
    void updateLoginUI(const QString &text);

    // Registration.
    void trueRegisterBtnClick();
    void zhucexieyiImage();
    void xieyiButton();
    void regist();
    void uidateUI(const QString &text);
    void tugologinWith();
    void textFieldDidEndEditing(TextField *field);

    // WeChat sign-in and account binding.
    void weixinLoginClick();
    void thirdPartyLogin();
    void requsetThirdPartyLogin(const SharingClient::User &user);
    void tanchuNewAndOld();
    void newUserB();
    void requestNewClient(const SharingClient::User &user);
    void oldUserB();
    void bangdingOldUser();
    void requesOldClient(const SharingClient::User &user);
    void guanbiWeixinLogin();
    void removeNewUser();
    void removeOldUser();
    void buidNewAndOld();
    void qqlogin();

    // The WeChat account-setting panel, on the window.
    void tanchuNewUserReg() override;
    void newUserProtocol();
    void newUserReg();
    void removeCZBD();

    // 48 points, 78 on the tall screen.
    static qreal barHeight();

    View *tabView = nullptr;
    WPNumberLab *numberLab = nullptr;  // the unread dot on tab 2
    int loginIndex = 0;                // the tab to select after a sign-in
    bool isFromShouYe = false;
    std::function<void(const QString &)> shouYeBlc;

    // The sign-in pop-up's views.
    QPointer<loginView> logView;
    QPointer<registerView> regView;
    QPointF regVcen;
    QPointer<View> boom;
    QPointer<ImageView> boomView;
    Button *weixinsq = nullptr;
    Button *qqsq = nullptr;
    ImageView *sqImag = nullptr;
    QPointer<ImageView> newAndOld;
    QPointer<loginView> weiXinLogin;
    QPointer<registerView> weiXinregView;

    bool zhijieLog = false;  // the next log-in uses username and password
    QString username;
    QString password;
    QString zhuceMsg;
    std::optional<SharingClient::User> thirdUserInf;
    bool yeyiBool = false;
    bool quRegister = false;
    bool yeyiBool2 = false;
    bool quRegister2 = false;
    AFHttpRequestManager *httpManager = nullptr;

protected:
    void loadView() override;
    void viewDidLoad() override;
    QList<ViewController *> visibleChildren() const override;

private:
    void buildTabBar();
    void buildSignInPopUp();
    void wireSignInField(TextField *field);
    void refreshRechargeTab();
    // Shown centres of the panels, and where they wait below the screen.
    QPointF shownCentre(const View *panel) const;
    QPointF parkedCentre(const View *panel) const;
    void animateToCentre(View *panel, const QPointF &centre);
    void restoreLoginButton();
    void restoreRegisterButton();
    void restoreWeixinButton();
    void showTokenFailure();
    void signedInFromWeChat(const QJsonObject &reply, const SharingClient::User &user, const QString &password);
    void closeAfterWeChat(View *panel, const QPointF &hiddenCentre);
    // The fields the end-of-editing checks and the register button look at.
    void showRegisterMessage(registerView *panel, const QString &message);
    bool checkAllRegisterFields(registerView *panel, bool &flag);
    // The register button's checks, in order; true when the request may go.
    bool readyToRegister(registerView *panel, bool agreed, bool &flag);
    void showTab(int index, bool selected);
    NavigationController *shownTab() const;
    void goLoginKeFu(const QString &userName, const QString &password, QPointer<Button> kefubutton);

    QList<QPointer<NavigationController>> m_viewControllers;
    int m_selectedIndex = -1;
    QStringList nomalImageArray;
    QStringList hightlightedImageArray;
    QStringList tabBarTitleArray;
    std::optional<QList<QPointer<ViewController>>> previousNavViewController;
};
