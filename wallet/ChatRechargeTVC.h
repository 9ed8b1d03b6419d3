#pragma once
#include "Common/FatherViewController.h"
#include "platform/web/WebDelegates.h"
#include "ui/LoadVeil.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

class AFHttpRequestManager;
class Button;
class DispatchTimer;
class ImageView;
class Label;
class WebView;
struct HttpBytesReply;

// The payment page of an online recharge order: asks the order's payment
// address once, shows what the provider answers (a QR code drawn here, a
// picture, a page loaded unseen, a hand-off to another app), saves the QR
// picture and opens the wallet app, and asks whether the order is paid.
class ChatRechargeTVC : public FatherViewController, public WebNavigationDelegate {
    Q_OBJECT
public:
    explicit ChatRechargeTVC(QObject *parent = nullptr);
    ~ChatRechargeTVC() override;

    // Set by the amount entry before the push.
    QString dingdan;  // the order id
    QString jine;     // the amount as typed
    QString erweima;  // the payment address
    qint64 type = 0;  // payment id
    qint64 resolve = 0;
    qint64 payType = 0;
    QString remarkStr;

    // The payment content is in place.
    bool wancheng = false;
    QPointer<LoadVeil> hud;
    AFHttpRequestManager *httpManager = nullptr;
    WebView *web() const { return m_web.get(); }

    Label *titleL = nullptr;
    Label *dingdanLab = nullptr;
    Label *jineLab = nullptr;
    ImageView *erweimaIma = nullptr;
    Label *buzhou = nullptr;
    Label *smL1 = nullptr;
    Label *smL2 = nullptr;
    Label *smL3 = nullptr;
    Label *smL4 = nullptr;
    Label *textV = nullptr;
    Button *yizhifuBut = nullptr;
    Button *liJiPayBtn = nullptr;
    Button *shangyibuBut = nullptr;
    qreal topLine = 74;

    void requestDataResult();
    void logoQrCode(const QByteArray &body);
    void updateErWeiMaUI(const QString &address);
    void lijichongzhi();
    void saveErweima();
    void yizhifu();
    void requestData();
    void shangyibu();
    void webViewDidFinishLoad();

    void didFinishNavigation(WebView &webView) override;
    void didFailNavigation(WebView &webView, const WebError &error) override;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void buildContent();
    void providerAnswered(const HttpBytesReply &reply);
    void showProviderPage(const QString &address);
    void providerPageTimedOut();
    void showHandOff();
    void dismissOverlay();
    // A pop-up "提示" whose OK leaves the page.
    void alertLeaving(const QString &text);
    void contentInPlace(bool release);
    void setPaidBusy(bool busy);
    void statusArrived(const QJsonValue &reply);

    std::unique_ptr<WebView> m_web;
    DispatchTimer *m_pageLimit = nullptr;
};
