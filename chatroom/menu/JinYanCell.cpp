/*
 * Builds and fills one row of the muted-members table. The constructor creates the subviews once
 * with fixed frames, setModel overwrites their contents for whichever member the row now stands
 * for, and layoutSubviews moves the release button, whose place depends on the row's real width.
 * The button gets no action here; the list screen sets it when it hands out the cell.
 */
#include "chatroom/menu/JinYanCell.h"

#include "chatroom/JinYanModel.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal jinYanAvatarSide = 45;
constexpr qreal jinYanAvatarLeft = 16;
constexpr qreal jinYanAvatarTop = 8;
// 16 + 45 + 8 = 69, so both text lines start 8 points right of the avatar.
constexpr qreal jinYanTextLeft = jinYanAvatarLeft + jinYanAvatarSide + 8;

}  // namespace

const QString &JinYanCell::identifier()
{
    static const QString cell = QStringLiteral("CELL");
    return cell;
}

JinYanCell::JinYanCell(QWidget *parent) : TableViewCell(identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());

    faceImgeView = new ImageView(QRectF(jinYanAvatarLeft, jinYanAvatarTop, jinYanAvatarSide, jinYanAvatarSide));
    // Half of the 45-point side makes the square a circle; clipping cuts the picture to it.
    faceImgeView->setCornerRadius(jinYanAvatarSide / 2);
    faceImgeView->setClipsToBounds(true);
    faceImgeView->setContentMode(ImageView::ContentMode::AspectFill);
    addSubview(faceImgeView);

    nameLab = new Label(QRectF(jinYanTextLeft, jinYanAvatarTop + 6, 150, 15));
    nameLab->setFont(Font::system(16));
    nameLab->setTextColor(Color::rgb(51, 51, 51));
    addSubview(nameLab);

    // Measured up from the avatar's bottom: 8 + 45 - 6 = 47, so this line spans 35 to 47, below
    // the nickname at 14 to 29.
    const qreal userBottom = jinYanAvatarTop + jinYanAvatarSide - 6;
    userLab = new Label(QRectF(jinYanTextLeft, userBottom - 12, 150, 12));
    userLab->setFont(Font::system(13));
    userLab->setTextColor(Color::rgb(183, 183, 183));
    addSubview(userLab);

    // The origin is a placeholder; layoutSubviews keeps just the 72 by 30 size.
    jieChuBtn = new Button(QRectF(0, 0, 72, 30));
    jieChuBtn->setBackgroundImage(Images::named(QStringLiteral("img_jiechu_anniu")));
    jieChuBtn->setBackgroundImage(Images::named(QStringLiteral("img_jiechu_anniu_an")), Button::State::Highlighted);
    addSubview(jieChuBtn);
}

void JinYanCell::setModel(const JinYanModel &model)
{
    faceImgeView->setImageUrl(QUrl(model.faceImg), Images::named(QStringLiteral("img_touxiang_moren")));
    nameLab->setText(model.nickName);
    userLab->setText(QStringLiteral("用户名:%1").arg(model.user));
}

void JinYanCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF frame = jieChuBtn->frame();
    // In a row 320 wide and 60 high the button lands at x = 320 - 16 - 72 = 232 and y = 15.
    jieChuBtn->setFrame(QRectF(bounds().width() - 16 - frame.width(), (bounds().height() - frame.height()) / 2,
                               frame.width(), frame.height()));
}
