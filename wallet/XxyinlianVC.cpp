/*
 * Lays out a bank-transfer report: the receiving account from model, four typed fields, a picked
 * deposit method and the submit button. The stored depositor names stand in a dropdown that opens
 * while the name field is edited and closes when another typed field is entered, a name is chosen
 * or the form is tapped. Submitting sends the report only if failedCheck gives back an empty text.
 * The table callbacks answer from m_names, which changes in fitDropdown alone, just before the
 * reload.
 */
#include "wallet/XxyinlianVC.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextField.h"
#include "ui/ZPickView.h"
#include "wallet/DepositorNames.h"
#include "wallet/TransferAmount.h"
#include "wallet/XxyinCell.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The account lines start at 40, 80, 120 and 160, and the box behind them ends at 36 + 168 = 204,
// just above the fields at 220. A taller account block means moving nameFieldTop and both dropdown
// places too.
constexpr qreal accountTop = 40;
constexpr qreal accountLine = 40;
constexpr qreal nameFieldTop = 220;
constexpr qreal fieldStep = 50;
// The zero height is filled in by fitDropdown. The pointer ends at 260 + 8 = 268, where the list
// starts, and its x range of 170 to 178 lies within the list's 12 to 232.
const QRectF dropdownPlace(12, 268, 220, 0);
const QRectF pointerPlace(170, 260, 8, 8);
constexpr int visibleNames = 3;

// A white triangle with its tip at the top centre of a 24 x 20 canvas.
QImage pointerPicture()
{
    QImage picture(24, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(12, 0);
    triangle.lineTo(24, 20);
    triangle.lineTo(0, 20);
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::white);
    return picture;
}

}  // namespace

XxyinlianVC::XxyinlianVC(QObject *parent) : TransferFormVC(parent) {}

void XxyinlianVC::viewDidLoad()
{
    TransferFormVC::viewDidLoad();
    scrollView = formScrollView();
    auto *title = new ImageView(QRectF((Screen::width() - 110) / 2, Screen::isTallScreen() ? 54 : 30, 110, 24));
    title->setImageNamed(QStringLiteral("img_tianxiecunkuanxinxi_zi"));
    navigationView()->addSubview(title);

    buildAccountBox();
    nickText = addField(nameFieldTop, QStringLiteral("存款人姓名"), 200);
    nickText->setPlaceholder(QStringLiteral("请填写存款人姓名"));
    accText = addField(nameFieldTop + fieldStep, QStringLiteral("存款账号"), 201);
    accText->setPlaceholder(QStringLiteral("请填写您的银行卡号"));
    accText->setKeyboardType(TextField::KeyboardType::NumberPad);
    timeText = addField(nameFieldTop + 2 * fieldStep, QStringLiteral("存款银行"), 202);
    timeText->setPlaceholder(QStringLiteral("请填写您的存款银行"));
    jineText = addField(nameFieldTop + 3 * fieldStep, QStringLiteral("存款金额"), lastFieldTag);
    jineText->setKeyboardType(TextField::KeyboardType::DecimalPad);
    jineText->setPlaceholder(amountPlaceholder());
    // Picked, not typed: editing is refused, and the button laid over the field at the same frame
    // opens the picker. The starting text is the first method, in step with rowint's initial 0.
    fangshiText = addField(nameFieldTop + 4 * fieldStep, QStringLiteral("存款方式"), 0);
    fangshiText->setText(pickdataArr.first());
    fangshiText->setShouldBeginEditing([] { return false; });
    auto *method = new Button(fangshiText->frame());
    method->setAction([this] { fangshiWithPickview(); });
    countView->addSubview(method);

    const qreal notesTop = nameFieldTop + 5 * fieldStep;
    ceshiLab = addLabel(QRectF(15, notesTop, Screen::width() - 30, 20),
                        Screen::width() == 320 ? 12 : 14, Color::rgb(255, 99, 94));
    ceshiLab->setText(QStringLiteral("请先转账成功后再提交存款信息"));
    shuomingLab = addLabel(QRectF(15, notesTop + 24, Screen::width() - 30, 80), 12, Color::rgb(137, 137, 137));
    shuomingLab->setNumberOfLines(0);
    shuomingLab->setLineSpacing(6);
    shuomingLab->setText(QStringLiteral("转账时请填写真实的存款人姓名与金额，提交后客服将尽快为您审核入账；"
                                        "请勿重复提交同一笔转账。"));
    addSubmitButton(notesTop + 112, [this] { tijiaoB(); });
    // The height is taken from the finished button, so addSubmitButton has to run first.
    setFormHeight(submitButton->frame().bottom() + 30);

    limitLength(jineText, 9);
    limitLength(accText, 20);
    chainReturnKeys(lastFieldTag);
    nickText->setDidBeginEditing([this] { showDropdown(true); });
    for (TextField *field : {accText, timeText, jineText})
        field->setDidBeginEditing([this] { showDropdown(false); });
    // Comes last so that the list and its pointer, added after the fields, lie over them when
    // shown. The editing handlers set above use both, so they must exist before the first field is
    // entered.
    buildDropdown();
}

void XxyinlianVC::buildAccountBox()
{
    shoukuanrenLab = addLabel(QRectF(15, 10, 90, 24), 14, Color::rgb(255, 255, 255));
    shoukuanrenLab->setText(QStringLiteral("收款人信息"));
    shoukuanrenLab->setTextAlignment(Qt::AlignHCenter);
    shoukuanrenLab->setBackgroundColor(Color::rgb(59, 133, 255));
    shoukuanrenLab->setCornerRadius(3);
    backImashou = new ImageView(QRectF(10, accountTop - 4, Screen::width() - 20, 4 * accountLine + 8));
    backImashou->setBackgroundColor(Color::rgb(255, 255, 255));
    backImashou->setCornerRadius(5);
    countView->addSubview(backImashou);

    const QStringList captions{QStringLiteral("收款银行"), QStringLiteral("收款户名"), QStringLiteral("开户网点"),
                               QStringLiteral("收款账号")};
    // Captions, values and labels are matched by position. The third line is the branch address
    // and the fourth the card number, so accLab shows the branch and bankinfo the number.
    const QStringList values{model.bankname(), model.accountholder(), model.bankaddress(), model.bankcardid()};
    QList<Label *> labels;
    for (int line = 0; line < captions.size(); ++line) {
        const qreal top = accountTop + line * accountLine;
        Label *caption = addLabel(QRectF(20, top, 64, 32), 14, Color::rgb(137, 137, 137));
        caption->setText(captions[line]);
        Label *value = addLabel(QRectF(84, top, Screen::width() - 170, 32), 14, Color::rgb(51, 51, 51));
        value->setText(QStringLiteral(": %1").arg(values[line]));
        labels << value;
    }
    bankLab = labels[0];
    userLab = labels[1];
    accLab = labels[2];
    bankinfo = labels[3];
    const auto copyFrame = [](int line) {
        return QRectF(Screen::width() - 76, accountTop + line * accountLine + 4, 56, 24);
    };
    m_copyNick = addCopyButton(copyFrame(1), [this] { copyNick(); });
    m_copyBank = addCopyButton(copyFrame(2), [this] { copyBank(); });
    m_copyUser = addCopyButton(copyFrame(3), [this] { copyUser(); });
}

void XxyinlianVC::buildDropdown()
{
    backTab = new TableView(dropdownPlace);
    backTab->setBackgroundColor(Color::rgb(255, 255, 255));
    backTab->setCornerRadius(4);
    backTab->setSeparatorStyle(TableView::SeparatorStyle::None);
    backTab->setRowHeight(XxyinCell::rowHeight);
    backTab->registerCell(XxyinCell::reuseIdentifier, [] { return new XxyinCell; });
    backTab->setDataSource(this);
    backTab->setDelegate(this);
    backTab->setHidden(true);
    imgv = new ImageView(pointerPlace);
    imgv->setImage(pointerPicture());
    imgv->setHidden(true);
    scrollView->addSubview(imgv);
    scrollView->addSubview(backTab);
    fitDropdown();
}

// The names are read again before the reload, because numberOfRows and cellForRow answer from
// m_names. Two names give a height of 2 * 40 = 80, five give 3 * 40 = 120, and none give 0.
void XxyinlianVC::fitDropdown()
{
    m_names = DepositorNames::read(UserManager::sharedUser()->memberid());
    QRectF frame = dropdownPlace;
    frame.setHeight(XxyinCell::rowHeight * std::min<qsizetype>(m_names.size(), visibleNames));
    backTab->setFrame(frame);
    backTab->reloadData();
}

void XxyinlianVC::showDropdown(bool shown)
{
    if (shown)
        fitDropdown();
    backTab->setHidden(!shown);
    imgv->setHidden(!shown);
}

void XxyinlianVC::formTapped() { showDropdown(false); }

void XxyinlianVC::copyNick() { copyFrom(m_copyNick, model.accountholder()); }
void XxyinlianVC::copyUser() { copyFrom(m_copyUser, model.bankcardid()); }
void XxyinlianVC::copyBank() { copyFrom(m_copyBank, model.bankaddress()); }

void XxyinlianVC::fangshiWithPickview()
{
    ZPickView *picker = ZPickView::sharedZPick();
    picker->setPickdataArr(pickdataArr);
    // The picker is shared and can outlive the form, so its callback holds a guarded pointer and
    // does nothing once the form is gone.
    QPointer<XxyinlianVC> form = this;
    picker->showZPickWith(
        countView,
        [form, picker](const QString &text) {
            if (!form)
                return;
            form->rowint = picker->rowint();
            form->fangshiText->setText(text);
        },
        QStringLiteral("完成"));
    if (View *touch = AppState::shared()->assistiveTouch)
        touch->raise();
}

// The first failure wins, and the amount must be found well formed before it is compared with a
// limit. With min 100 and max 5000, "6000" stops at the upper limit, "50" passes that and stops at
// the last check, and "100" and "5000" pass both.
QString XxyinlianVC::failedCheck() const
{
    const QString amount = jineText->text();
    if (nickText->text().isEmpty())
        return QStringLiteral("请填写存款人姓名");
    if (!isChineseName(nickText->text()))
        return QStringLiteral("姓名格式为全中文");
    if (amount.isEmpty())
        return QStringLiteral("请填写金额");
    if (!TransferAmount::isWellFormed(amount))
        return QStringLiteral("金额格式为全数字");
    if (TransferAmount::compareWithLimit(amount, max) > 0)
        return QStringLiteral("金额不得超过%1").arg(TransferAmount::limitText(max));
    if (fangshiText->text().isEmpty())
        return QStringLiteral("请选择存款方式");
    if (TransferAmount::compareWithLimit(amount, min) < 0)
        return QStringLiteral("金额不得少于%1").arg(TransferAmount::limitText(min));
    return {};
}

void XxyinlianVC::tijiaoB()
{
    if (const QString failed = failedCheck(); !failed.isEmpty()) {
        Common::showNoNetWorkView(failed);
        return;
    }
    using FormEncoding::encodedText;
    // Kept as values, so the callback can store the name under the member who sent it without
    // reading the form again.
    const QString memberid = UserManager::sharedUser()->memberid();
    const QString name = nickText->text();
    // One arg call fills all nine places together; chained calls could take a percent sign inside
    // an encoded value for another place. The query's paytype carries the deposit method, so the
    // first one goes out as 0 + 1 = 1, while paymentid carries payType.
    submitReport(QStringLiteral("%1/api/user/SubmitTransMoney?real_name=%2&memberid=%3&bank_card=%4&bank_name=%5"
                                "&bank_id=%6&money=%7&paytype=%8&paymentid=%9")
                     .arg(GetIPUtil::getIP(), encodedText(name), encodedText(memberid), encodedText(accText->text()),
                          encodedText(timeText->text()), encodedText(model.ID()), encodedText(jineText->text()),
                          QString::number(rowint + 1), QString::number(payType)),
                 [memberid, name] { DepositorNames::remember(memberid, name); });
}

void XxyinlianVC::reportAccepted() { fitDropdown(); }

int XxyinlianVC::numberOfRows(TableView &, int) { return int(m_names.size()); }

TableViewCell *XxyinlianVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<XxyinCell *>(table.dequeueReusableCell(XxyinCell::reuseIdentifier));
    cell->title->setText(m_names.value(indexPath.row));
    return cell;
}

void XxyinlianVC::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    table.deselectRow(indexPath, false);
    // A row out of range gives an empty text here. Ending the editing does not hide the list by
    // itself, so showDropdown(false) has to follow.
    nickText->setText(m_names.value(indexPath.row));
    nickText->resignFirstResponder();
    showDropdown(false);
}
