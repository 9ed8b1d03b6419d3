#pragma once
#include "platform/net/HttpSession.h"
#include "platform/outside/SharingClient.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class AFHttpRequestManager;
class Button;
class ImageView;
class QJsonObject;
class TextField;
class View;
class ViewController;
class loginView;
class registerView;

// The sign-in pop-up: the log-in and registration panels, the WeChat
// sign-in with its account choice and binding panel, and the account-setting
// panel of a member created from WeChat. The panels are parked below the
// screen and slide in over a full-screen backdrop on the host's view; the
// account-setting panel goes onto the window.
class SignInPopUp : public QObject {
    Q_OBJECT
public:
    // What the pop-up asks of the screen it stands on.
    class Host {
    public:
        virtual ~Host() = default;
        // Its view holds the panels; its navigation controller takes the
        // pages the pop-up opens.
        virtual ViewController *signInScreen() = 0;
        // Once signed in, unless the home screen opened the pop-up: shows the
        // tab that asked for the sign-in. `byLogIn` for a log-in with a
        // password (registration included), not a WeChat road.
        virtual void showSignedInTab(int index, bool byLogIn) = 0;
    };

    // Builds the panels on the host screen's view, which must be loaded.
    explicit SignInPopUp(Host &host, QObject *parent = nullptr);
    ~SignInPopUp() override;

    // The tab to select after a sign-in.
    int loginIndex() const { return m_loginIndex; }
    void setLoginIndex(int index) { m_loginIndex = index; }
    // Set while the home screen's block waits for the sign-in.
    bool isFromShouYe() const { return m_isFromShouYe; }
    void setIsFromShouYe(bool fromShouYe) { m_isFromShouYe = fromShouYe; }
    // The home screen's sign-in gate: once signed in, `block` runs with "yes".
    void checkShouYeIsLogin(std::function<void(const QString &)> block);

    // Opening, closing and moving between the panels.
    void tanchulogin();
    void deleteBtnClick();
    void zhuceFromLogin();
    void deleteBtnClick2();
    void findPassword();
    // Resigns the panels' fields and brings the panel on screen back to its place.
    void touchesEnded();
    // The same for the account-setting panel, whose touches end on the window.
    void accountSettingTouchesEnded();
    bool textFieldShouldBeginEditing(TextField *field);
    bool textFieldShouldReturn(TextField *field);
    void textFieldDidEndEditing(TextField *field);
    // Makes the log-in and registration buttons usable again.
    void jihuoanniu();
    // The IPv4 address of interface "en0", or "error" when it has none.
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
    bool yeyiBool() const { return m_yeyiBool; }
    void xieyiButton();
    void regist();
    void uidateUI(const QString &text);
    void tugologinWith();
    // The server's message of the last registration.
    const QString &zhuceMsg() const { return m_zhuceMsg; }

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
    void qqlogin();

    // The WeChat account-setting panel, on the window.
    void tanchuNewUserReg();
    void newUserProtocol();
    void newUserReg();
    void removeCZBD();

    // The panels and the backdrop's parts.
    QPointer<loginView> logView;
    QPointer<registerView> regView;
    QPointer<View> boom;
    QPointer<ImageView> boomView;
    Button *weixinsq = nullptr;
    Button *qqsq = nullptr;
    ImageView *sqImag = nullptr;
    QPointer<ImageView> newAndOld;
    QPointer<loginView> weiXinLogin;
    QPointer<registerView> weiXinregView;

private:
    View *screenView() const;
    void buildSignInPanels();
    void buidNewAndOld();
    void wireSignInField(TextField *field);
    // Shown centres of the panels, and where they wait below the screen.
    QPointF shownCentre(const View *panel) const;
    QPointF parkedCentre(const View *panel) const;
    void animateToCentre(View *panel, const QPointF &centre);
    void restoreLoginButton();
    void restoreRegisterButton();
    void restoreWeixinButton();
    void showTokenFailure();
    // Closes the pop-up once signed in: the home screen's block, or the tab.
    void continueAfterSignIn(bool byLogIn);
    void signedInFromWeChat(const QJsonObject &reply, const SharingClient::User &user, const QString &password);
    void closeAfterWeChat(View *panel, const QPointF &hiddenCentre);
    // The fields the end-of-editing checks and the register button look at.
    void showRegisterMessage(registerView *panel, const QString &message);
    bool checkAllRegisterFields(registerView *panel, bool &flag);
    // The register button's checks, in order; true when the request may go.
    bool readyToRegister(registerView *panel, bool agreed, bool &flag);

    Host &m_host;
    QPointer<View> m_screenView;
    QPointF regVcen;  // the registration panel's parked centre
    int m_loginIndex = 0;
    bool m_isFromShouYe = false;
    std::function<void(const QString &)> shouYeBlc;
    bool zhijieLog = false;  // the next log-in uses the registration's name and password
    QString m_username;
    QString m_password;
    QString m_zhuceMsg;
    std::optional<SharingClient::User> thirdUserInf;
    bool m_yeyiBool = false;
    bool quRegister = false;
    bool yeyiBool2 = false;
    bool quRegister2 = false;
    AFHttpRequestManager *httpManager = nullptr;
};
