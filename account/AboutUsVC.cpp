/*
 * Builds the about page in code and fills it from one server reply. viewDidLoad() lays out the
 * views first, because the version text, the QR saving and the reply all write to views that
 * layOut() creates. readAbout() sends the request and aboutAnswered() puts the reply's texts into
 * the three labels, then loads the QR picture. Until that load calls back, the QR image takes no
 * touches and the save button stays hidden. The copy buttons share copyFrom(), and the save button
 * and the long press both end in m_saving.
 */
#include "account/AboutUsVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppVersion.h"
#include "Common/Common.h"
#include "account/AccountApi.h"
#include "agency/QrCodeSaving.h"
#include "agency/ShareViewController.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/AttributedString.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/Screen.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <tuple>

namespace {

const QString copyLook = QStringLiteral("img_tianxiecunkuan_fuzhi-2");
const QString copiedLook = QStringLiteral("img_tianxiecunkuan_fuzhihuise");
// Side of the QR picture; the white frame around it is 20 larger, which leaves a border of 10 on
// each side.
constexpr qreal aboutQrSide = 160;
constexpr int copiedMs = 2000;

}  // namespace

void AboutUsVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_guanyubrindlet_zi"));
    layOut();
    showVersion();
    // Needs zhenErweima, so it must come after layOut(). Before this line m_saving is null, and
    // both ways of saving go through it.
    m_saving = new QrCodeSaving(zhenErweima, this);
    zhenErweima->addGestureRecognizer(new LongPressGesture([this](GestureRecognizer &press) { baocunerweima(press); }));
    readAbout();
}

void AboutUsVC::layOut()
{
    const qreal width = Screen::width();
    qreal y = navigationViewHeight() + 20;
    versionLab = new Label(QRectF((width - 200) / 2, y, 200, 30));
    versionLab->setFont(Font::system(15));
    versionLab->setTextColor(Color::rgb(51, 51, 51));
    versionLab->setBackgroundColor(Color::white());
    versionLab->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(versionLab);
    y += 50;
    // Each row holds the addresses of the member pointers, not their values, because the labels
    // and buttons do not exist yet; the loop creates them and stores them through these addresses.
    // A new row needs its caption, both members and its copy method.
    const QList<std::tuple<QString, Label **, Button **, void (AboutUsVC::*)()>> rows{
        {QStringLiteral("官网:"), &urlLab, &urlCopyBut, &AboutUsVC::urlCopy},
        {QStringLiteral("QQ:"), &qqLab, &qqCopyBut, &AboutUsVC::qqCopy},
        {QStringLiteral("微信:"), &wchatLab, &chatCopyBut, &AboutUsVC::chatCopy}};
    // With a screen width of 375, the value label runs from 80 to 285 and the button from 295 to
    // 360. The button is 30 high in a row of 44, so an offset of 7 centres it. The label comes
    // from addCaption() for its font and colour and is then given a wider frame. chopped(1) drops
    // the caption's colon from the accessible name, so "官网:" gives "复制官网". The action is copied
    // into the lambda because the list of rows is gone when the button is tapped.
    for (const auto &[caption, label, button, action] : rows) {
        addCaption(y, caption);
        *label = addCaption(y, {});
        (*label)->setFrame(QRectF(80, y, width - 80 - 90, rowHeight));
        *button = new Button(QRectF(width - 80, y + 7, 65, 30));
        (*button)->setBackgroundImage(Images::named(copyLook));
        (*button)->setTitle(QStringLiteral("复制"));
        (*button)->setTitleColor(Color::white());
        (*button)->setFont(Font::system(13));
        (*button)->setAccessibleName(QStringLiteral("复制") + caption.chopped(1));
        (*button)->setAction([this, action = action] { (this->*action)(); });
        view()->addSubview(*button);
        y += rowHeight + 6;
    }
    y += 14;
    erweimaImag = new ImageView(QRectF((width - aboutQrSide - 20) / 2, y, aboutQrSide + 20, aboutQrSide + 20));
    erweimaImag->setBackgroundColor(Color::white());
    erweimaImag->setCornerRadius(6);
    view()->addSubview(erweimaImag);
    zhenErweima = new ImageView(QRectF((width - aboutQrSide) / 2, y + 10, aboutQrSide, aboutQrSide));
    zhenErweima->setImageNamed(QStringLiteral("img_erweima_morenfenxiang"));
    // The bundled picture is only a placeholder, so a long press must not reach it before the
    // reply's picture has been asked for.
    zhenErweima->setUserInteractionEnabled(false);
    view()->addSubview(zhenErweima);
    // The frame ends at y + 180 and this button starts at y + 200, a gap of 20.
    downBut = new Button(QRectF(40, y + aboutQrSide + 40, width - 80, rowHeight));
    view()->addSubview(downBut);
    downBut->setBackgroundColor(Color::rgb(217, 32, 48));
    downBut->setCornerRadius(22);
    downBut->setTitle(QStringLiteral("保存二维码"));
    downBut->setTitleColor(Color::white());
    downBut->setHidden(true);
    downBut->setAction([this] { erweimaCopy(); });
}

void AboutUsVC::showVersion()
{
    versionLab->setCornerRadius(5);
    versionLab->setClipsToBounds(true);
    const QString lead = QStringLiteral(" 当前版本:");
    AttributedString text(lead + QStringLiteral("V%1  ").arg(AppVersion::runningText()));
    TextAttributes red;
    red.foregroundColor = Color::rgb(217, 32, 48);
    // Only the part after the caption turns red. For version "1.2.3" the caption is 6 characters
    // and "V1.2.3" with its two spaces is 8, so the range is start 6, length 8. Taking the length
    // from the whole text keeps the range right for a version of another length.
    text.addAttributes({lead.size(), text.length() - lead.size()}, red);
    versionLab->setAttributedText(text);
}

void AboutUsVC::readAbout()
{
    AFHttpRequestManager().httpGetManager(AccountApi::about(), {}, this,
                                          [this](const QJsonValue &reply) { aboutAnswered(reply); }, {});
}

void AboutUsVC::aboutAnswered(const QJsonValue &reply)
{
    const QJsonObject answer = reply.toObject();
    // Any flag but 1 ends here, before the picture is loaded, so the save button stays hidden and
    // the QR image keeps ignoring touches.
    if (Strings::integerValue(answer.value(QStringLiteral("flag"))) != 1) {
        for (Label *label : {urlLab, qqLab, wchatLab})
            label->setText(QStringLiteral("获取失败"));
        return;
    }
    urlLab->setText(Strings::textForm(answer.value(QStringLiteral("url"))));
    qqLab->setText(Strings::textForm(answer.value(QStringLiteral("qq"))));
    wchatLab->setText(Strings::textForm(answer.value(QStringLiteral("weinxin"))));
    const QString address =
        ShareViewController::qrImageAddress(Strings::textForm(answer.value(QStringLiteral("shareqrcode"))));
    // A null image leaves the bundled picture in place; touches and the save button are turned on
    // in both cases.
    ImageCache::shared().load(QUrl(address), this, [this](const QImage &image) {
        if (!image.isNull())
            zhenErweima->setImage(image);
        zhenErweima->setUserInteractionEnabled(true);
        downBut->setHidden(false);
    });
}

void AboutUsVC::copyFrom(Button *button, Label *label)
{
    button->setBackgroundImage(Images::named(copiedLook));
    // The button may be deleted within the two seconds, so the lambda holds a QPointer, which is
    // null by then, rather than the bare pointer.
    dispatch::mainAfter(copiedMs, button, [button = QPointer<Button>(button)] {
        if (button)
            button->setBackgroundImage(Images::named(copyLook));
    });
    Common::showLoginXmppSuccView(QStringLiteral("复制成功"));
    Pasteboard::setString(label->text());
}

void AboutUsVC::erweimaCopy() { m_saving->offer(); }

void AboutUsVC::baocunerweima(GestureRecognizer &press) { m_saving->baocunerweima(press); }
