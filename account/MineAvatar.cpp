/*
 * Lets the member change the avatar. A tap on the picture lays a sheet over the key window and
 * slides up a panel offering the album, the camera or cancel; the choice opens an image picker,
 * whose picture is uploaded and, once the server accepts it, shown on the page. tishiView and
 * tishiBottonView hold the open sheet and its panel and are both null when none is open. huoquIma
 * is shared with the page's header code, which reads it to decide whether to redraw the avatar.
 */
#include "account/MineViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/media/ImageEncoding.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"

#include <QJsonObject>

namespace {

constexpr double sheetSeconds = 0.3;
constexpr qreal panelHeight = 194;
// The tags tell headimagchange which source was tapped. The cancel button is given neither, so it
// just closes the sheet.
constexpr int albumTag = 200;
constexpr int cameraTag = 201;
constexpr int avatarSide = 128;

Button *sourceButton(const QRectF &frame, const QString &title, int tag)
{
    auto *button = new Button(frame);
    button->setTitle(title);
    button->setTitleColor(Color::rgb(59, 133, 255));
    button->setBackgroundImage(Images::named(QStringLiteral("img_genggaitouxiang_dianji")), Button::State::Highlighted);
    button->setTag(tag);
    return button;
}

}  // namespace

void MineViewController::chageMineFaceBtnClick()
{
    // Builds the sheet clear and with its panel below the screen, which gives the animation its
    // starting state.
    headImatishikuang();
    QPointer<View> sheet = tishiView;
    View *panel = tishiBottonView;
    Animation::animate(sheet, sheetSeconds, [sheet, panel] {
        sheet->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        // On a screen 812 high the panel's top moves from 1006 to 618, so its 194 points end flush
        // with the bottom edge.
        panel->setFrame(QRectF(0, Screen::height() - panelHeight, Screen::width(), panelHeight));
    });
}

void MineViewController::headImatishikuang()
{
    const qreal width = Screen::width();
    Window *window = Window::key();
    tishiView = new View(Screen::bounds());
    tishiView->setBackgroundColor(Color::clear());
    auto *tap = new TapGesture([this](GestureRecognizer &) { quxiaotouAction(); });
    View *sheet = tishiView;
    // Takes a touch only when it lands on the dimmed sheet itself; otherwise a touch on the card
    // or its buttons could count as a tap to close.
    tap->setShouldReceiveTouch([sheet](GestureRecognizer &, View &touched) { return &touched == sheet; });
    tishiView->addGestureRecognizer(tap);
    window->addSubview(tishiView);
    // The sheet was just added on top of the window, so the assistive button is raised above it
    // again, provided it sits in this same window.
    if (View *assistiveTouch = AppState::shared()->assistiveTouch; assistiveTouch && assistiveTouch->superview() == window)
        window->bringSubviewToFront(assistiveTouch);

    tishiBottonView = new View(QRectF(0, Screen::height() + panelHeight, width, panelHeight));
    tishiBottonView->setBackgroundColor(Color::clear());
    tishiView->addSubview(tishiBottonView);

    const qreal cardWidth = width - 40;
    // The card's top works out as 194 - 80 - 114 = 0, so it fills the panel's upper 114 points;
    // cancel then runs from 124 to 168, leaving 26 below.
    auto *card = new ImageView(QRectF(20, panelHeight - 80 - 114, cardWidth, 114));
    card->setImageNamed(QStringLiteral("img_genggaitouxiang_di"));
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(8);
    card->setUserInteractionEnabled(true);
    tishiBottonView->addSubview(card);
    auto *title = new Label(QRectF(0, 10, cardWidth, 24));
    title->setText(QStringLiteral("更改头像"));
    title->setTextAlignment(Qt::AlignCenter);
    title->setTextColor(Color::rgb(161, 161, 161));
    card->addSubview(title);
    Button *album = sourceButton(QRectF(10, 40, cardWidth - 20, 30), QStringLiteral("相册"), albumTag);
    auto *separator = new View(QRectF(10, 71, cardWidth - 20, 1));
    separator->setBackgroundColor(Color::rgb(221, 221, 221));
    Button *camera = sourceButton(QRectF(10, 72, cardWidth - 20, 30), QStringLiteral("摄像头"), cameraTag);
    for (View *part : std::initializer_list<View *>{album, separator, camera})
        card->addSubview(part);

    auto *cancel = new Button(QRectF(20, card->frame().bottom() + 10, cardWidth, 44));
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(Color::rgb(51, 51, 51));
    cancel->setBackgroundImage(Images::named(QStringLiteral("img_quxiao_di")));
    cancel->setBackgroundColor(Color::white());
    cancel->setCornerRadius(8);
    tishiBottonView->addSubview(cancel);
    // One handler serves all three buttons and tells them apart by tag.
    for (Button *button : {album, camera, cancel})
        button->setAction([this, button] { headimagchange(button); });
}

void MineViewController::quxiaotouAction()
{
    // With no sheet open there is nothing to animate.
    if (!tishiView)
        return;
    QPointer<View> sheet = tishiView;
    View *panel = tishiBottonView;
    Animation::animate(
        sheet, sheetSeconds,
        [sheet, panel] {
            sheet->setBackgroundColor(Color::clear());
            panel->setFrame(QRectF(0, Screen::height() + panelHeight, Screen::width(), panelHeight));
        },
        [this, sheet](bool) {
            // By the time the animation ends the sheet may be gone or replaced. Comparing with the
            // current one keeps a late completion from removing a newer sheet.
            if (sheet == tishiView)
                removeTishiViewWithTime();
        });
}

void MineViewController::removeTishiViewWithTime()
{
    // Two quick closes give two completions; the second can find the sheet already removed, hence
    // the null test.
    if (tishiView) {
        tishiView->removeFromSuperview();
        // Deleted later rather than at once, since this runs from the animation's own completion.
        tishiView->deleteLater();
    }
    tishiView = nullptr;
    tishiBottonView = nullptr;
}

void MineViewController::headimagchange(Button *button)
{
    const int tag = button->tag();
    if (tag == albumTag || tag == cameraTag) {
        const auto source = tag == albumTag ? ImagePickerController::SourceType::SavedPhotosAlbum
                                            : ImagePickerController::SourceType::Camera;
        // Keeps the tapped row looking pressed while the sheet slides away. It needs no undoing,
        // as the next sheet gets new buttons.
        button->setBackgroundImage(Images::named(QStringLiteral("img_genggaitouxiang_dianji")));
        // A source the device lacks opens no picker; the sheet still closes below.
        if (ImagePickerController::isSourceTypeAvailable(source)) {
            auto *picker = new ImagePickerController;
            picker->setBarTintColor(QColor(57, 58, 63));
            picker->setDelegate(this);
            picker->setAllowsEditing(true);
            picker->setSourceType(source);
            presentViewController(picker, true);
        }
    }
    quxiaotouAction();
}

void MineViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                                           const PickedPicture &picked)
{
    // The edited picture wins; the original is used when the picker returned no edited one. The
    // upload starts before the picker is dismissed, so huoquIma is already false if the page
    // appears again.
    uploadAvatar(picked.editedImage.isNull() ? picked.originalImage : picked.editedImage);
    picker.dismissViewController(true);
}

void MineViewController::uploadAvatar(const QImage &edited)
{
    // Makes the next showHeaderTexts leave the avatar alone and set the flag back to true; a logo
    // still loading is also dropped while it is false.
    huoquIma = false;
    const QByteArray jpeg = ImageEncoding::squareJpeg(edited, avatarSide, 1.0);
    // Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
    const QVariantMap fields{{QStringLiteral("guid"), UserManager::sharedUser()->guid()},
                             {QStringLiteral("base64"), QString::fromLatin1(ImageEncoding::base64With64CharacterLines(jpeg))}};
    // Scaled now and captured by value, so the reply shows the very picture that was sent.
    const QImage shown = edited.scaled(avatarSide, avatarSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    httpManager->httpPostOnce(
        GetIPUtil::getIP() + QStringLiteral("/Api/User/PostPic"), fields, this,
        [this, shown](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            // A refused upload returns before anything is changed: neither the picture on the
            // button nor the stored address moves.
            if (Strings::integerValue(answer.value(QStringLiteral("flag"))) != 1)
                return;
            showAvatar(shown);
            const QJsonObject result = answer.value(QStringLiteral("result")).toObject();
            // The reply's path is joined to the image host and stored as the address
            // showHeaderTexts loads from. A result without the key keeps the old address.
            if (result.contains(QStringLiteral("user_logo")))
                UserManager::sharedUser()->setUserlogo(
                    GetIPUtil::getImgIP() + Strings::textForm(result.value(QStringLiteral("user_logo"))));
        },
        {});
}
