/*
 * Shows where to send a wallet transfer and collects the member's report of it. viewDidLoad stacks
 * the account box, the code pictures and the three fields from top to bottom in countView, at
 * fixed heights. The copy buttons take their values from `model`, and the save button and the long
 * press share one action sheet. Submitting runs failedCheck() first and sends the report only when
 * nothing failed. The caller must set `model`, `payType`, `max` and `min` before the view loads.
 */
#include "wallet/XianxiaPayVC.h"

#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/DatePicker.h"
#include "platform/views/Font.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CarouselView.h"
#include "ui/CustomAlertView.h"
#include "wallet/NavigationTitle.h"
#include "wallet/PayTypes.h"
#include "wallet/TransferAmount.h"

#include <QPointer>
#include <QUrl>

namespace {

// These heights depend on each other by hand. The pictures end at 145 + 314 = 459, the save button
// takes 475 to 507, and the section marker starts at 534, which is headerTop less 26. Taller
// pictures need headerTop and walletFieldTop moved down too.
constexpr qreal carouselTop = 145;
const QSizeF carouselSize(300, 314);
constexpr qreal headerTop = 560;
constexpr qreal walletFieldTop = 590;
constexpr qreal walletFieldStep = 50;
const QString arrowImage = QStringLiteral("img_jlcx_xl_sanjiao");
const QString arrowOpenImage = QStringLiteral("img_jlcx_xl_sanjiao-an");

}  // namespace

XianxiaPayVC::XianxiaPayVC(QObject *parent) : TransferFormVC(parent) {}

// The list is indexed by the kind's distance from PayTypes::first, so it needs one entry for each
// known kind, in order. The word serves as the first field's caption and inside its placeholder;
// an unknown kind gets an empty one.
QString XianxiaPayVC::captionWord(int payType)
{
    static const QStringList words{QStringLiteral("银联"),     QStringLiteral("存款人姓名"), QStringLiteral("会员账号"),
                                   QStringLiteral("QQ"),       QStringLiteral("京东钱包"),   QStringLiteral("百度钱包"),
                                   QStringLiteral("银联钱包")};
    return PayTypes::isKnown(payType) ? words.at(payType - PayTypes::first) : QString();
}

// Kinds 2 and 3 are named here because their caption words describe a field, not a wallet: kind 2
// would read "存款人姓名转账". The others use the word, so kind 5 gives "京东钱包转账".
QString XianxiaPayVC::titleFor(int payType)
{
    if (payType == 2)
        return QStringLiteral("支付宝转账");
    if (payType == 3)
        return QStringLiteral("微信转账");
    return QStringLiteral("%1转账").arg(captionWord(payType));
}

void XianxiaPayVC::viewDidLoad()
{
    TransferFormVC::viewDidLoad();
    scrollview1 = formScrollView();
    titleLabel = addNavigationTitle(navigationView(), titleFor(payType));
    buildAccountBox();
    buildPictures();
    buildSectionHeader();

    userText = addField(walletFieldTop, captionWord(payType), 200, &zhifuUser);
    userText->setPlaceholder(QStringLiteral("请填写您此次转账使用的%1").arg(captionWord(payType)));
    // The member's own name is only a starting value; the field stays open to editing.
    if (payType == 3)
        userText->setText(UserManager::sharedUser()->user_name());
    jineText = addField(walletFieldTop + walletFieldStep, QStringLiteral("转账金额"), 201);
    jineText->setKeyboardType(TextField::KeyboardType::DecimalPad);
    jineText->setPlaceholder(amountPlaceholder());
    timeText = addField(walletFieldTop + 2 * walletFieldStep, QStringLiteral("转账日期"), lastFieldTag);
    timeText->setText(todayText());
    // The date is never typed: the field refuses editing, and the button laid over it opens the
    // picker. The text is therefore today's date or one the picker wrote in its fixed format.
    timeText->setShouldBeginEditing([] { return false; });
    const QRectF dateFrame = timeText->frame();
    jiantouIma = new ImageView(QRectF(dateFrame.right() - 24, dateFrame.center().y() - 6, 12, 12));
    jiantouIma->setImageNamed(arrowImage);
    countView->addSubview(jiantouIma);
    auto *date = new Button(dateFrame);
    // The action is stored in the button it refers to, so it holds a guarded pointer; selectTime
    // returns when that is null.
    QPointer<Button> sender = date;
    date->setAction([this, sender] { selectTime(sender); });
    countView->addSubview(date);

    // Three rows of 50 below 590 put the notes at 740 and the submit button at 852.
    const qreal notesTop = walletFieldTop + 3 * walletFieldStep;
    ceshiLab = addLabel(QRectF(15, notesTop, Screen::width() - 30, 20),
                        Screen::width() == 320 ? 12 : 14, Color::rgb(255, 99, 94));
    ceshiLab->setText(QStringLiteral("请先转账成功后再提交转账信息"));
    shuomingLab = addLabel(QRectF(15, notesTop + 24, Screen::width() - 30, 80), 12, Color::rgb(137, 137, 137));
    shuomingLab->setNumberOfLines(0);
    shuomingLab->setLineSpacing(6);
    shuomingLab->setText(QStringLiteral("扫描或保存上方二维码完成转账后，请填写您的转账信息并提交，"
                                        "客服将尽快为您审核入账；请勿重复提交同一笔转账。"));
    addSubmitButton(notesTop + 112, [this] { tijiaoButton(); });
    // The scroll height is taken from the submit button's frame, so this has to follow
    // addSubmitButton.
    setFormHeight(submitButton->frame().bottom() + 30);

    limitLength(jineText, 9);
    limitLength(userText, 20);
    chainReturnKeys(lastFieldTag);
}

void XianxiaPayVC::buildAccountBox()
{
    xinxiLab = addLabel(QRectF(15, 10, 90, 24), 14, Color::rgb(255, 255, 255));
    xinxiLab->setText(QStringLiteral("收款信息"));
    xinxiLab->setTextAlignment(Qt::AlignHCenter);
    xinxiLab->setBackgroundColor(Color::rgb(59, 133, 255));
    xinxiLab->setCornerRadius(3);
    blackIma = new ImageView(QRectF(10, 40, Screen::width() - 20, 84));
    blackIma->setBackgroundColor(Color::rgb(255, 255, 255));
    blackIma->setCornerRadius(5);
    countView->addSubview(blackIma);
    shouUserLab = addLabel(QRectF(20, 46, Screen::width() - 110, 32), 14, Color::rgb(51, 51, 51));
    shouUserLab->setText(QStringLiteral("收款账号：%1").arg(model.bankcardid()));
    shouNickLab = addLabel(QRectF(20, 84, Screen::width() - 110, 32), 14, Color::rgb(51, 51, 51));
    shouNickLab->setText(QStringLiteral("收款户名：%1").arg(model.accountholder()));
    // The widths leave room for these buttons: the labels end 90 points from the right edge, the
    // buttons start 76 from it.
    m_copyAcc = addCopyButton(QRectF(Screen::width() - 76, 50, 56, 24), [this] { copyAcc(); });
    m_copyNick = addCopyButton(QRectF(Screen::width() - 76, 88, 56, 24), [this] { copyNickName(); });
}

void XianxiaPayVC::buildPictures()
{
    const QRectF place(QPointF((Screen::width() - carouselSize.width()) / 2, carouselTop), carouselSize);
    auto *frame = new View(place.adjusted(-8, -8, 8, 8));
    frame->setBackgroundColor(Color::rgb(204, 204, 204));
    countView->addSubview(frame);
    erweimaImag = new ImageView(place);
    erweimaImag->setUserInteractionEnabled(true);
    countView->addSubview(erweimaImag);
    carousel = new CarouselView(QRectF(QPointF(), carouselSize));
    erweimaImag->addSubview(carousel);
    QStringList addresses;
    // saveCurrentPicture looks the picture up in the cache by the carousel's current address, so
    // the carousel gets full addresses, not the bare paths of the model.
    for (const QString &path : model.qrcodePaths())
        addresses << QStringLiteral("%1%2").arg(GetIPUtil::getImgIP(), path);
    carousel->setDataArr(addresses);
    erweimaImag->addGestureRecognizer(new LongPressGesture([this](GestureRecognizer &press) {
        // A long press passes through several states; acting on Began alone opens the sheet once
        // for each press.
        if (press.state() == GestureRecognizer::State::Began)
            copyImageLong();
    }));

    downImage = new Button(QRectF((Screen::width() - 120) / 2, place.bottom() + 16, 120, 32));
    downImage->setTitle(QStringLiteral("保存二维码"));
    downImage->setTitleColor(Color::rgb(59, 133, 255));
    downImage->setFont(Font::system(14));
    downImage->setAction([this] { copyImage(); });
    countView->addSubview(downImage);
}

void XianxiaPayVC::buildSectionHeader()
{
    humingLab = addLabel(QRectF(15, headerTop, 200, 20), 13, Color::rgb(137, 137, 137));
    humingLab->setText(QStringLiteral("转账人信息"));
    const QRectF caption = humingLab->frame();
    // The marker is placed upwards from the caption: its 18 points and a gap of 8 put its top at
    // 560 - 26 = 534. The heading then takes its position from the marker, so moving the caption
    // moves all three.
    auto *marker = new View(QRectF(caption.left(), caption.top() - 8 - 18, 8, 18));
    marker->setBackgroundColor(Color::rgb(59, 133, 255));
    countView->addSubview(marker);
    Label *header = addLabel(QRectF(marker->frame().right() + 10, marker->frame().top(), 200, 18), 15, Color::rgb(51, 51, 51));
    header->setText(QStringLiteral("请填写您的转账信息"));
}

// The bare value of the model is passed, not the label's text, which begins with a caption.
void XianxiaPayVC::copyAcc() { copyFrom(m_copyAcc, model.bankcardid()); }
void XianxiaPayVC::copyNickName() { copyFrom(m_copyNick, model.accountholder()); }

// The overlay and picker are built on the first tap and kept. Later taps only add the overlay
// again, so the picker still stands on the date last chosen, and the position taken from `sender`
// is that of the first tap.
void XianxiaPayVC::selectTime(View *sender)
{
    if (!sender)
        return;
    jiantouIma->setImageNamed(arrowOpenImage);
    if (!dateOverlay) {
        // The overlay spans the whole height of the form's content, not just the screen, so a tap
        // beside the picker reaches it wherever the form is scrolled.
        dateOverlay = new View(QRectF(0, 0, Screen::width(), countView->bounds().height()));
        dateOverlay->setBackgroundColor(Color::clear());
        const QRectF at = sender->frame();
        auto *box = new View(QRectF(at.left() + 30, at.top() + 36, at.width() - 60, 80));
        box->setBackgroundColor(Color::rgb(0, 0, 0));
        box->setCornerRadius(8);
        dateOverlay->addSubview(box);
        datePicker = new DatePicker(QRectF(0, 0, box->bounds().width(), 100));
        datePicker->setLocale(QLocale(QStringLiteral("zh_CN")));
        datePicker->setTextColor(Qt::white);
        datePicker->setTag(sender->tag());
        datePicker->setDate(QDate::fromString(todayText(), QStringLiteral("yyyy-MM-dd")));
        // Each change of the picker goes straight into the field. There is no confirming step, so
        // closing the overlay keeps the last date shown.
        datePicker->setAction(
            [this] { timeText->setText(datePicker->date().toString(QStringLiteral("yyyy-MM-dd"))); },
            Control::Event::ValueChanged);
        box->addSubview(datePicker);
        auto *tap = new TapGesture([this](GestureRecognizer &) { closeDatePicker(); });
        // Touches on the picker or on a view inside it are left to the picker; without this test,
        // choosing a date would close the overlay.
        tap->setShouldReceiveTouch(
            [this](GestureRecognizer &, View &touched) { return !datePicker->isAncestorOf(&touched) && &touched != datePicker; });
        dateOverlay->addGestureRecognizer(tap);
    }
    countView->addSubview(dateOverlay);
}

// The overlay is only taken off the form. dateOverlay stays set, which is how selectTime knows to
// show the same one again.
void XianxiaPayVC::closeDatePicker()
{
    dateOverlay->removeFromSuperview();
    jiantouIma->setImageNamed(arrowImage);
}

void XianxiaPayVC::copyImage()
{
    // The sheet's answer comes later, when the form may be gone, so the block checks a guarded
    // pointer. Index 0 is the save entry, the first in the list; cancelling does nothing.
    QPointer<XianxiaPayVC> form = this;
    ActionSheet::show(QString(),
                      {{QStringLiteral("保存二维码")},
                       {QStringLiteral("取消"), ActionSheet::Role::Cancel, Color::rgb(51, 51, 51)}},
                      [form](int index) {
                          if (form && index == 0)
                              form->saveCurrentPicture();
                      });
}

void XianxiaPayVC::copyImageLong() { copyImage(); }

void XianxiaPayVC::saveCurrentPicture()
{
    // The picture on show once it has arrived; without one nothing is saved.
    const QImage picture = ImageCache::shared().cached(QUrl(carousel->currentAddress()));
    if (picture.isNull())
        return;
    // The callback captures nothing of the form. Any error text, whatever its cause, leads to the
    // message about photo access.
    PhotoAlbum::save(picture, this, [](const QString &error) {
        if (error.isEmpty()) {
            Common::showNoNetWorkView(QStringLiteral("保存二维码成功"));
            return;
        }
        CustomAlertView::sharedAlert()->alertViewWithTitle(
            QStringLiteral("提示"), QStringLiteral("此应用没有权限访问您的照片,您可以在‘设置’中启用访问"),
            CustomAlertView::OkBlock());
    });
}

// The result has three meanings: nullopt passes, a text refuses with that message, and an empty
// text refuses silently. The order matters, since the amount's form is checked before it is
// compared with the limits.
std::optional<QString> XianxiaPayVC::failedCheck() const
{
    const QString amount = jineText->text();
    // Only kinds 2 and 3 have a message for an empty first field. Another kind, such as 4, returns
    // the empty text and is still refused.
    if (userText->text().isEmpty())
        return payType == 2 ? QStringLiteral("请填写存款人姓名")
                            : payType == 3 ? QStringLiteral("请填写会员账号") : QString();
    if (payType == 2 && !isChineseName(userText->text()))
        return QStringLiteral("姓名格式为全中文");
    if (amount.isEmpty())
        return QStringLiteral("请填写金额");
    if (!TransferAmount::isWellFormed(amount))
        return QStringLiteral("金额格式不正确");
    // Both limits are inclusive: with 100 and 5000, an amount equal to either passes.
    if (TransferAmount::compareWithLimit(amount, max) > 0)
        return QStringLiteral("金额不得超过%1").arg(TransferAmount::limitText(max));
    if (TransferAmount::compareWithLimit(amount, min) < 0)
        return QStringLiteral("金额不得小于%1").arg(TransferAmount::limitText(min));
    return std::nullopt;
}

void XianxiaPayVC::tijiaoButton()
{
    if (const std::optional<QString> failed = failedCheck()) {
        // An empty refusal shows no message, but the report is held back all the same.
        if (!failed->isEmpty())
            Common::showNoNetWorkView(*failed);
        return;
    }
    using FormEncoding::encodedText;
    // All seven values go in through a single arg() call, so the percent signs of encoded Chinese
    // text are not read as placeholders. The texts are encoded, which keeps an "&" in a name from
    // starting a new key. The channel's kind travels as `paymentid`, while `paytype` is fixed at
    // 1.
    submitReport(QStringLiteral("%1/api/user/SubmitTransMoney?real_name=%2&memberid=%3&bank_name=%4&bank_id=%5"
                                "&money=%6&paytype=1&paymentid=%7")
                     .arg(GetIPUtil::getIP(), encodedText(userText->text()),
                          encodedText(UserManager::sharedUser()->memberid()),
                          encodedText(QStringLiteral("%1转账").arg(PayTypes::channelName(payType))),
                          encodedText(model.ID()), encodedText(jineText->text()), QString::number(payType)));
}
