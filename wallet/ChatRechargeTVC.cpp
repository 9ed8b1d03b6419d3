/*
 * Shows the payment content of one recharge order and asks whether that order is paid. viewDidLoad
 * builds the views and sends one request; ProviderReply::decide turns the answer into an action,
 * and providerAnswered routes it to a picture, a drawn code, a provider's page or another app. Two
 * things are shared by these paths: the veil `hud`, which each path must lift, and `wancheng`,
 * without which lijichongzhi refuses to save. The order's fields have to be set before the view
 * loads, because the labels and the request read them there.
 */
#include "wallet/ChatRechargeTVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppSettings.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/QrCodeImage.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"
#include "wallet/ChatResultVC.h"
#include "wallet/PayFailViewController.h"
#include "wallet/NavigationTitle.h"
#include "wallet/PayTypes.h"
#include "wallet/WalletLabel.h"
#include "wallet/ProviderReply.h"
#include "wallet/ReplyText.h"
#include "wallet/WalletApi.h"
#include "wallet/WalletApps.h"

#include <QJsonObject>

namespace {

const QString paidImage = QStringLiteral("img_yizhifu");
const QString paidBusyImage = QStringLiteral("img_yizhifu_hui");
const QString handOffImage = QStringLiteral("img_erweima_zhifu");
const QString busyNetwork = QStringLiteral("网络繁忙，请稍后再试");
const QString unusable = QStringLiteral("此充值方式不可用");
// Side of the picture view and of the code drawn for it, so a drawn code fills its view.
const int qrSide = 140;

Button *pageButton(View *parent, const QRectF &frame, const QString &image)
{
    auto *button = new Button(frame);
    button->setBackgroundImage(Images::named(image), Button::State::Normal);
    parent->addSubview(button);
    return button;
}

}  // namespace

ChatRechargeTVC::ChatRechargeTVC(QObject *parent) : FatherViewController(parent) {}

// The web view has this page as its navigation delegate, so it goes first, while the page is still
// whole. `hud` is a QPointer and reads null if the veil has already been deleted.
ChatRechargeTVC::~ChatRechargeTVC()
{
    m_web.reset();
    if (hud)
        hud->dismissAndDelete();
}

void ChatRechargeTVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    const QString name = PayTypes::channelName(int(payType));
    // Set before buildContent, which measures each frame from it. With 74 the code picture spans
    // 152 to 292, the four steps start at 324, 343, 362 and 381, and the first row of buttons is
    // at 470.
    topLine = Screen::isTallScreen() ? 98 : 74;
    buildContent();
    titleL->setText(QStringLiteral("%1支付扫码信息:").arg(name));
    addNavigationTitle(navigationView(), QStringLiteral("%1支付").arg(name));
    textV->setLineSpacing(8);
    textV->setText(remarkStr);
    smL2->setText(QStringLiteral("2.打开%1,扫一扫").arg(name));
    // These two values go without the scanning steps, so their labels and the remark are hidden;
    // the layout keeps their space.
    if (resolve == 4 || resolve == 5) {
        for (Label *step : {buzhou, smL1, smL2, smL3, smL4, textV})
            step->setHidden(true);
    }
    dingdanLab->setText(QStringLiteral("订单号: %1").arg(dingdan));
    jineLab->setText(QStringLiteral("充值金额: %1 元").arg(jine));
    wancheng = false;
    httpManager = new AFHttpRequestManager(this);
    // Both buttons ignore touches until the provider's answer is handled. The button back to the
    // previous step stays active throughout.
    yizhifuBut->setUserInteractionEnabled(false);
    liJiPayBtn->setUserInteractionEnabled(false);
    requestDataResult();
}

void ChatRechargeTVC::buildContent()
{
    const qreal width = Screen::width();
    View *page = view();
    const QColor dark = Color::rgb(51, 51, 51);
    const QColor grey = Color::rgb(137, 137, 137);
    titleL = addWalletLabel(page, QRectF(15, topLine, width - 30, 22), 15, dark);
    dingdanLab = addWalletLabel(page, QRectF(15, topLine + 28, width - 30, 18), 13, dark);
    jineLab = addWalletLabel(page, QRectF(15, topLine + 50, width - 30, 18), 13, dark);
    erweimaIma = new ImageView(QRectF((width - qrSide) / 2, topLine + 78, qrSide, qrSide));
    erweimaIma->setBackgroundColor(Color::white());
    erweimaIma->setContentMode(ImageView::ContentMode::AspectFit);
    erweimaIma->setImageNamed(QStringLiteral("img_erweima_morenfenxiang"));
    page->addSubview(erweimaIma);
    buzhou = addWalletLabel(page, QRectF(15, topLine + 228, width - 30, 18), 14, dark, QStringLiteral("支付步骤:"));
    // The second step is left empty here because it names the channel; viewDidLoad fills it in
    // through smL2. The labels are picked by position below, so the order of this list matters.
    const QStringList steps{QStringLiteral("1.点击立即充值,二维码将保存到相册"), QString(),
                            QStringLiteral("3.从相册选取刚保存的二维码"), QStringLiteral("4.支付完成后,点击已支付")};
    QList<Label *> stepLabels;
    for (int i = 0; i < steps.size(); ++i)
        stepLabels << addWalletLabel(page, QRectF(15, topLine + 250 + i * 19, width - 30, 17), 12, grey, steps[i]);
    smL1 = stepLabels[0];
    smL2 = stepLabels[1];
    smL3 = stepLabels[2];
    smL4 = stepLabels[3];
    textV = addWalletLabel(page, QRectF(15, topLine + 328, width - 30, 60), 12, grey);
    textV->setNumberOfLines(0);

    // Two buttons share the row with margins and a gap of 15. At a width of 375 each is 165 wide:
    // the left one spans 15 to 180, the right one 195 to 360.
    const qreal half = (width - 45) / 2;
    liJiPayBtn = pageButton(page, QRectF(15, topLine + 396, half, 40), QStringLiteral("img_lijichongzhi_hui"));
    liJiPayBtn->setAction([this] { lijichongzhi(); });
    yizhifuBut = pageButton(page, QRectF(30 + half, topLine + 396, half, 40), paidBusyImage);
    yizhifuBut->setAction([this] { yizhifu(); });
    shangyibuBut = pageButton(page, QRectF(15, topLine + 446, width - 30, 40), QStringLiteral("img_shangyibu"));
    shangyibuBut->setAction([this] { shangyibu(); });
}

void ChatRechargeTVC::leftMenuBtnClick() { shangyibu(); }

void ChatRechargeTVC::shangyibu()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void ChatRechargeTVC::requestDataResult()
{
    // Without an address nothing is sent and no veil is raised, so there is none to lift; both
    // payment buttons stay inactive.
    if (erweima.isEmpty())
        return;
    hud = LoadVeil::showForRequest(this);
    HttpSession::postWithoutBody(ProviderReply::escapedAddress(erweima),
                                 AppSettings::value(QStringLiteral("requestTimeoutMs")).toInt(), this,
                                 [this](const HttpBytesReply &reply) { providerAnswered(reply); });
}

void ChatRechargeTVC::dismissOverlay()
{
    if (hud)
        hud->dismissAndDelete();
}

// There is no common exit that lifts the veil: each branch does it itself or hands it to the
// method it calls. A provider's page on the web keeps the veil until its load ends or times out.
void ChatRechargeTVC::providerAnswered(const HttpBytesReply &reply)
{
    using Kind = ProviderReply::Action::Kind;
    const ProviderReply::Action action =
        ProviderReply::decide(int(type), int(resolve), reply, ProviderReply::Prefixes::fromSettings());
    switch (action.kind) {
    // Neither button is activated here, so after the notice the member can only go back.
    case Kind::Unusable:
    case Kind::Unsupported:
        dismissOverlay();
        Common::showNoNetWorkView(unusable);
        return;
    case Kind::ImageAddress:
        return updateErWeiMaUI(action.text);
    case Kind::QrCode:
        logoQrCode(action.body);
        return dismissOverlay();
    case Kind::ImageData:
        dismissOverlay();
        erweimaIma->setImage(action.image);
        return contentInPlace(true);
    case Kind::ProviderPage:
        return showProviderPage(action.text);
    case Kind::OpenAddress:
        dismissOverlay();
        showHandOff();
        // The address has to pass ProviderReply's own test first and then be one the platform can
        // open; otherwise nothing is opened.
        if (ProviderReply::mayOpen(action.text) && Application::canOpenURL(QUrl(action.text)))
            Application::openURL(QUrl(action.text));
        return;
    }
}

// Used when payment goes on outside this page. The paid button becomes active, but liJiPayBtn is
// left as it was, since the hand-off picture is no code worth saving.
void ChatRechargeTVC::showHandOff()
{
    wancheng = true;
    erweimaIma->setImageNamed(handOffImage);
    setPaidBusy(false);
}

// A web address is loaded in a web view that is never added to the page, so the member sees the
// hand-off picture instead. Any other address is not loaded, and as no load will end, its veil is
// lifted at once.
void ChatRechargeTVC::showProviderPage(const QString &address)
{
    const bool web = ProviderReply::isWebAddress(address);
    if (!web)
        dismissOverlay();
    showHandOff();
    if (web) {
        m_web = std::make_unique<WebView>(QRectF(0, 70, Screen::width(), 500));
        // The delegate is set and the timer started before the load, so that neither an early end
        // nor a stalled load leaves the veil up.
        m_web->setNavigationDelegate(this);
        // A page that never loads gives up as a request does.
        m_pageLimit = new DispatchTimer(AppSettings::value(QStringLiteral("requestTimeoutMs")).toInt(), false,
                                        [this] { providerPageTimedOut(); }, this);
        m_pageLimit->start();
        m_web->loadRequest(QUrl(address));
    }
    // Channels 2 to 4 only have their app checked for; the others have it opened. A payType of 3
    // goes to checkInstalled, 1 or 5 to open.
    if (payType >= 2 && payType <= 4)
        WalletApps::checkInstalled(int(payType));
    else
        WalletApps::open(int(payType));
}

// A finished and a failed load both end here, since either way the wait is over. Stopping the
// timer keeps providerPageTimedOut from reporting an unusable channel later.
void ChatRechargeTVC::webViewDidFinishLoad()
{
    if (m_pageLimit)
        m_pageLimit->stop();
    dismissOverlay();
}

// Runs only if no end of the load stopped the timer first. The paid button stays active, as
// showHandOff left it.
void ChatRechargeTVC::providerPageTimedOut()
{
    dismissOverlay();
    Common::showNoNetWorkView(unusable);
}

void ChatRechargeTVC::didFinishNavigation(WebView &) { webViewDidFinishLoad(); }

void ChatRechargeTVC::didFailNavigation(WebView &, const WebError &) { webViewDidFinishLoad(); }

// The payload may hold an alert, a picture and the content of a code, each optional. A picture
// wins over content, and an alert does not stop either from being shown. With neither, the payment
// buttons stay inactive.
void ChatRechargeTVC::logoQrCode(const QByteArray &body)
{
    const ProviderReply::QrPayload payload = ProviderReply::logoQrCode(int(type), body);
    if (payload.alert)
        alertLeaving(*payload.alert);
    if (payload.image) {
        erweimaIma->setImage(*payload.image);
        contentInPlace(true);
    } else if (payload.content) {
        erweimaIma->setImage(QrCodeImage::make(*payload.content, qrSide));
        contentInPlace(true);
    }
}

// Takes the address of a picture, not of a page. An empty one still activates both buttons but
// leaves `wancheng` unset, so a tap on recharge is answered by the not-loaded notice; OK on the
// busy-network alert leaves the page.
void ChatRechargeTVC::updateErWeiMaUI(const QString &address)
{
    dismissOverlay();
    if (address.isEmpty()) {
        contentInPlace(false);
        return alertLeaving(busyNetwork);
    }
    // The placeholder stands in until the picture arrives.
    erweimaIma->setImageNamed(QStringLiteral("img_erweima_morenfenxiang"));
    ImageCache::shared().load(QUrl(address), this, [this](const QImage &image) {
        if (!image.isNull())
            erweimaIma->setImage(image);
        contentInPlace(true);
    });
}

// Activates both buttons whatever `done` is; `done` decides only whether saving is allowed. False
// does not clear a `wancheng` set earlier.
void ChatRechargeTVC::contentInPlace(bool done)
{
    if (done)
        wancheng = true;
    setPaidBusy(false);
    liJiPayBtn->setBackgroundImage(Images::named(QStringLiteral("img_lijichongzhi")), Button::State::Normal);
    liJiPayBtn->setUserInteractionEnabled(true);
}

// Picture and touch handling change together, so the button is never grey yet active.
void ChatRechargeTVC::setPaidBusy(bool busy)
{
    yizhifuBut->setBackgroundImage(Images::named(busy ? paidBusyImage : paidImage), Button::State::Normal);
    yizhifuBut->setUserInteractionEnabled(!busy);
}

void ChatRechargeTVC::alertLeaving(const QString &text)
{
    // The alert is shared by the app and its OK may come after this page is gone, hence the
    // guarded pointer.
    QPointer<ChatRechargeTVC> self(this);
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, [self](const QString &) {
        if (self)
            self->shangyibu();
    });
}

// The button can be active with no code in place, as after an empty picture address, so `wancheng`
// is tested here again before anything is saved.
void ChatRechargeTVC::lijichongzhi()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    if (!wancheng) {
        alert->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("二维码未加载完成,请稍等"), CustomAlertView::OkBlock());
        return;
    }
    QPointer<ChatRechargeTVC> self(this);
    alert->alertViewWithTitle(QStringLiteral("提示"),
                              QStringLiteral("将为您保存二维码并打开%1,是否立即充值?").arg(PayTypes::channelName(int(payType))),
                              true, [self](const QString &) {
                                  if (self)
                                      self->saveErweima();
                              });
}

// Saves whatever picture the view holds now. The wallet app opens only after the save succeeds,
// because the member is to pick the code from the album there. `kind` is copied so that the
// callback needs nothing from the page.
void ChatRechargeTVC::saveErweima()
{
    const int kind = int(payType);
    PhotoAlbum::save(erweimaIma->image(), this, [kind](const QString &error) {
        if (!error.isEmpty()) {
            CustomAlertView::sharedAlert()->alertViewWithTitle(
                QStringLiteral("提示"), QStringLiteral("此应用没有权限访问您的照片,您可以在‘设置’中启用访问"),
                CustomAlertView::OkBlock());
            return;
        }
        WalletApps::open(kind);
    });
}

void ChatRechargeTVC::yizhifu() { requestData(); }

// The button is grey while the question is open, which keeps a second tap from asking again. Each
// way out, including the missing order id and a failed request, has to activate it again.
void ChatRechargeTVC::requestData()
{
    setPaidBusy(true);
    // The status of this page's own order: a later order may have been made since.
    if (dingdan.isEmpty())
        return setPaidBusy(false);
    httpManager->httpGetManager(
        WalletApi::rechargeStatus(dingdan), {}, this, [this](const QJsonValue &reply) { statusArrived(reply); },
        [this](const QString &) { setPaidBusy(false); });
}

// Flag 1 pushes the result page and flag 0 carries a message; any other reply just activates the
// button again, so the member can ask once more.
void ChatRechargeTVC::statusArrived(const QJsonValue &reply)
{
    const QJsonObject object = reply.toObject();
    const qint64 flag = Strings::integerValue(object.value(QLatin1String("flag")));
    NavigationController *navigation = navigationController();
    if (flag == 1 && navigation) {
        auto *result = new ChatResultVC;
        result->moneyStr = QStringLiteral("充值金额 %1 元").arg(jine);
        navigation->pushViewController(result, true);
    } else if (flag == 0 && object.contains(QLatin1String("flag"))) {
        const QString message = replyText(object.value(QLatin1String("msg")));
        // A failed recharge is recognised by this exact text; any other message is shown in an
        // alert.
        if (message == QStringLiteral("充值失败")) {
            if (navigation)
                navigation->pushViewController(new PayFailViewController, true);
        } else {
            QPointer<ChatRechargeTVC> self(this);
            // The button stays grey until the alert is answered, which is why this branch returns
            // before the last line.
            CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), message, [self](const QString &) {
                if (self)
                    self->setPaidBusy(false);
            });
            return;
        }
    }
    // Also reached after a push, so the button works when the member comes back to this page.
    setPaidBusy(false);
}
