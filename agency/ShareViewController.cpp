/*
 * Shows the member's invitation QR code, with ways to save it and to share an invitation.
 * viewDidLoad() builds the views with a placeholder picture and then starts two independent
 * requests: the share content, for a logged-in user only, and the address of the QR image. The
 * second leads from readDataWithUrl() through qrImageAddress() to loadQrImage(), which switches
 * saving on. The share button works from the stored share content and shows a tip while there is
 * none.
 */
#include "agency/ShareViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "agency/AgencyRequests.h"
#include "agency/InvitationSharing.h"
#include "agency/QrCodeSaving.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"

namespace {

constexpr qreal shareQrSide = 200;

// A guest's record holds no id: the server has always been sent "(null)" then.
QString memberOrNull()
{
    const QString memberid = UserManager::sharedUser()->memberid();
    return FormEncoding::encodedText(memberid.isEmpty() ? QStringLiteral("(null)") : memberid);
}

Button *newWideButton(const QRectF &frame, const QString &title)
{
    auto *button = new Button(frame);
    button->setBackgroundColor(Color::rgb(59, 133, 255));
    // Half the height as radius rounds the ends completely: 22 for a button 44 high.
    button->setCornerRadius(frame.height() / 2);
    button->setFont(Font::system(16));
    button->setTitle(title);
    button->setTitleColor(Color::white());
    return button;
}

void showTip(const QString &text) { CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, {}); }

}  // namespace

ShareViewController::ShareViewController(QObject *parent) : FatherViewController(parent) {}

void ShareViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_erweimafenxiang_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    // Comes before the steps below, since the saving flow, the long press and the image load all
    // use the views made here.
    buildLayout();
    if (Common::userIsLogin())
        getShareResouse();
    // Set before the long press and the request are in place, because both lead to code that uses
    // m_saving without a check.
    m_saving = new QrCodeSaving(zhenErwei, this);
    zhenErwei->addGestureRecognizer(new LongPressGesture([this](GestureRecognizer &press) { baocunerweima(press); }));
    readDataWithUrl();
}

void ShareViewController::setNavTitleImg(const QString &imageName)
{
    const QSizeF size(108, 24);
    // Centres a picture of fixed size in the navigation bar, lower on tall screens: at a width of
    // 320 it starts at (320 - 108) / 2 = 106.
    auto *title = new ImageView(QRectF(QPointF((Screen::width() - size.width()) / 2, Screen::isTallScreen() ? 54 : 30), size));
    title->setImageNamed(imageName);
    navigationView()->addSubview(title);
}

void ShareViewController::buildLayout()
{
    const qreal width = Screen::width();
    const qreal top = navigationViewHeight() + 30;
    // The extra 90 points of height are 45 above the code, where the caption sits, and 45 below
    // it.
    auto *card = new View(QRectF(30, top, width - 60, shareQrSide + 90));
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(8);
    view()->addSubview(card);
    auto *caption = new Label(QRectF(0, 15, card->frame().width(), 20));
    caption->setFont(Font::system(14));
    caption->setTextColor(Color::rgb(51, 51, 51));
    caption->setTextAlignment(Qt::AlignHCenter);
    caption->setText(QStringLiteral("扫一扫二维码，一起来玩"));
    card->addSubview(caption);
    zhenErwei = new ImageView(QRectF((card->frame().width() - shareQrSide) / 2, 45, shareQrSide, shareQrSide));
    zhenErwei->setImageNamed(QStringLiteral("img_erweima_morenfenxiang"));
    // Keeps the long press from offering the placeholder for saving while the real code is still
    // on its way; loadQrImage() turns it on.
    zhenErwei->setUserInteractionEnabled(false);
    card->addSubview(zhenErwei);

    const qreal buttonTop = card->frame().bottom() + 30;
    downBut = newWideButton(QRectF(30, buttonTop, width - 60, 44), QStringLiteral("保存二维码"));
    // Hidden for the same reason as the long press is off, and shown by the same callback.
    downBut->setHidden(true);
    downBut->setAction([this] { baocunButton(); });
    view()->addSubview(downBut);
    // Placed 60 below the save button's top, which leaves a gap of 16; its place does not move up
    // while the save button is hidden.
    shareBut = newWideButton(QRectF(30, buttonTop + 60, width - 60, 44), QStringLiteral("分享给好友"));
    shareBut->setAction([this] { disanfangShare(); });
    view()->addSubview(shareBut);
}

void ShareViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void ShareViewController::readDataWithUrl()
{
    // Asked for guests as well, so the code also loads without a login.
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/user/GetAbout?memberid=%2").arg(GetIPUtil::getIP(), memberOrNull()), {}, this,
        [this](const QJsonValue &reply) {
            // A refused reply ends here: the placeholder stays, and the save button and the long
            // press stay off.
            if (!AgencyRequests::flagIsOne(reply))
                return;
            const QString address = AgencyRequests::topText(reply, QStringLiteral("shareqrcode"));
            loadQrImage(qrImageAddress(address));
        },
        {});
}

// A full web address is used as it is; anything else is taken as a path on the image server. The
// two parts are joined without a separator, so "/qr/1.png" has to bring its own slash.
QString ShareViewController::qrImageAddress(const QString &shareqrcode)
{
    if (shareqrcode.startsWith(QLatin1String("http://")) || shareqrcode.startsWith(QLatin1String("https://")))
        return shareqrcode;
    return GetIPUtil::getImgIP() + shareqrcode;
}

// Whatever the load gives, the save button and the long press are on afterwards.
void ShareViewController::loadQrImage(const QString &address)
{
    // Goes back to the placeholder first, so that a failed load does not leave an earlier code on
    // show.
    zhenErwei->setImageNamed(QStringLiteral("img_erweima_morenfenxiang"));
    ImageCache::shared().load(QUrl(address), MemberRequests::forScreen(this), [this](const QImage &image) {
        // A null image means that nothing usable was loaded; the placeholder then stays and is
        // also what saving would write.
        if (!image.isNull())
            zhenErwei->setImage(image);
        downBut->setHidden(false);
        zhenErwei->setUserInteractionEnabled(true);
    });
}

void ShareViewController::getShareResouse()
{
    // The model stays unset until this answer arrives, and disanfangShare() relies on that to tell
    // whether there is anything to share.
    AgencyRequests::getShareResouse(1, this, [this](const ShareResouseModel &model) { m_shareModel = model; });
}

void ShareViewController::disanfangShare()
{
    // The login is checked before the content: a guest has no content requested on load and would
    // otherwise be told that the network is at fault.
    if (!Common::userIsLogin())
        return showTip(QStringLiteral("您尚未登录,无法分享"));
    // Covers both a request still under way and one that failed; the dereference below needs the
    // model to be set.
    if (!m_shareModel)
        return showTip(QStringLiteral("网络不畅,无法分享"));
    InvitationSharing::share(*m_shareModel, this);
}

void ShareViewController::baocunerweima(GestureRecognizer &press) { m_saving->baocunerweima(press); }

// Skips the press state that the gesture path checks, since a button tap arrives as a single
// event.
void ShareViewController::baocunButton() { m_saving->offer(); }
