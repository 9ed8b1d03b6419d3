/*
 * Lays out the withdrawal form from top to bottom at fixed heights, with widths taken from the
 * frame. White boxes hold the card, amount and password rows, while hints, notice and confirm
 * button sit directly on the form. The controls are public pointers that withdrawCashVC fills and
 * wires; some starting texts are loading words it later replaces.
 */
#include "wallet/withdrawCashView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "wallet/WalletLabel.h"

namespace {

const QColor captionGrey = Color::rgb(102, 102, 102);

// Controls placed in the returned box use its coordinates, so a field's position in the form has
// to be converted.
View *whiteBox(View *form, qreal top, qreal height)
{
    auto *box = new View(QRectF(0, top, form->frame().width(), height));
    box->setBackgroundColor(Color::white());
    box->setCornerRadius(6);
    form->addSubview(box);
    return box;
}

// Starts at 80, where the captions end (12 + 68), and takes the rest: a box 343 wide leaves 263.
TextField *field(View *box, const QString &placeholder)
{
    auto *textField = new TextField(QRectF(80, 0, box->frame().width() - 80, box->frame().height()));
    textField->setFont(Font::system(15));
    textField->setPlaceholder(placeholder);
    box->addSubview(textField);
    return textField;
}

}  // namespace

// The header gives its pointers no initial values, so each must be assigned here before the screen
// uses it.
withdrawCashView::withdrawCashView(const QRectF &frame) : View(frame)
{
    const qreal width = frame.width();

    View *bankRow = whiteBox(this, 10, 64);
    addWalletLabel(bankRow, QRectF(12, 0, 60, 64), 15, Color::rgb(51, 51, 51), QStringLiteral("银行卡"));
    // Covers the whole row and is added before the card label and the button, which overlap it and
    // so come later among the subviews.
    bankField = new TextField(QRectF(0, 0, width, 64));
    bankRow->addSubview(bankField);
    // Ends at width - 95, just short of the button at width - 92. At a width of 343 that is 248
    // against 251.
    bankLab = addWalletLabel(bankRow, QRectF(70, 10, width - 165, 24), 14, Color::rgb(51, 51, 51), QStringLiteral("获取中..."));
    bankLab->setAdjustsFontSizeToFitWidth(true);
    // A long holder and card number may shrink from 14 to 8.4.
    bankLab->setMinimumScaleFactor(0.6);
    bankname = addWalletLabel(bankRow, QRectF(70, 36, width - 165, 18), 13, captionGrey);
    addBankBtn = new Button(QRectF(width - 92, 17, 84, 30));
    bankRow->addSubview(addBankBtn);

    View *amountBox = whiteBox(this, 90, 50);
    addWalletLabel(amountBox, QRectF(12, 0, 68, 50), 15, Color::rgb(51, 51, 51), QStringLiteral("提现金额"));
    quField = field(amountBox, QStringLiteral("请输入整数金额，最低100"));
    // Lets the shared end-of-editing handler recognise the amount field.
    quField->setTag(amountTag);
    balanceLab = addWalletLabel(this, QRectF(4, 146, width - 8, 20), 13, captionGrey, QStringLiteral("你的余额为 (获取中...)"));
    tishiLab = addWalletLabel(this, QRectF(4, 166, width - 8, 20), 13, Color::rgb(242, 107, 43));

    View *passwordBox = whiteBox(this, 194, 50);
    addWalletLabel(passwordBox, QRectF(12, 0, 68, 50), 15, Color::rgb(51, 51, 51), QStringLiteral("提现密码"));
    tiField = field(passwordBox, QStringLiteral("请输入提现密码"));
    tiField->setSecureTextEntry(true);

    tishi2Lab = addWalletLabel(this, QRectF(4, 252, width - 8, 20), 13, captionGrey, QStringLiteral("每日免费提现次数: 获取中..."));
    // The loading words inside this sentence are searched for and replaced by the rate, so they
    // must stay identical to the screen's constant.
    tishi3Lab = addWalletLabel(this, QRectF(4, 274, width - 8, 20), 13, captionGrey,
                     QStringLiteral("超出免费次数后每笔收取 获取中... 手续费"));

    // Added before the notice text, which lies within it, inset by 10 at the sides and 4 above and
    // below.
    tishiImage = new ImageView(QRectF(0, 304, width, 64));
    tishiImage->setBackgroundColor(Color::rgb(255, 246, 226));
    addSubview(tishiImage);
    alerlLab = addWalletLabel(this, QRectF(10, 308, width - 20, 56), 12, Color::rgb(153, 102, 51),
                    QStringLiteral("温馨提示：提现金额须为整数且不低于100元宝，"
                                   "到账时间以银行处理为准。"));
    // Zero sets no line limit, so the notice can wrap within its height of 56.
    alerlLab->setNumberOfLines(0);

    confirmBtn = new Button(QRectF(0, 392, width, 44));
    confirmBtn->setBackgroundImage(Images::named(QStringLiteral("img_tx_querentixian")));
    addSubview(confirmBtn);
}
