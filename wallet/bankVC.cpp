/*
 * Shows the member's bound bank card, or a form to bind or change one, on one set of rows whose
 * value places hold both a label and a field. viewDidLoad builds and hides everything, then asks
 * for the card state, and the answer picks issetBank or isnotsetBank. The confirm button has two
 * meanings: while issetbank is true a press only opens the change form, otherwise it checks and
 * sends the form. isSet records that a bound card is being changed.
 */
#include "ui/UncertainOutcome.h"
#include "wallet/bankVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/DismissKeyboard.h"
#include "Common/MemberRequests.h"
#include "betting/DropDownList.h"
#include "betting/recordCell.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/SubmitGuard.h"
#include "wallet/BankCardForm.h"
#include "wallet/WalletApi.h"

#include <QJsonObject>

namespace {

const QString arrowClosed = QStringLiteral("img_jlcx_xl_sanjiao");
const QString arrowOpen = QStringLiteral("img_jlcx_xl_sanjiao-an");
constexpr qreal rowHeight = 44;
constexpr qreal rowGap = 10;
constexpr qreal valueLeft = 100;
constexpr qreal pickerHeight = 216;
const QStringList plainCaptions{QStringLiteral("开户姓名"), QStringLiteral("银行名称"), QStringLiteral("开户账户"),
                                QStringLiteral("开户地址")};
const QStringList colonCaptions{QStringLiteral("开户姓名:"), QStringLiteral("银行名称:"), QStringLiteral("开户账户:"),
                                QStringLiteral("开户地址:")};

Label *rowLabel(View *parent, const QRectF &frame, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(15));
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

TextField *rowField(View *parent, const QRectF &frame, const QString &placeholder)
{
    auto *field = new TextField(frame);
    field->setFont(Font::system(15));
    field->setBackgroundColor(Color::white());
    field->setCornerRadius(4);
    field->setPlaceholder(placeholder);
    field->setBlankLeftView(10);
    parent->addSubview(field);
    return field;
}

void showTip(const QString &text, CustomAlertView::OkBlock ok = {})
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, std::move(ok));
}

}  // namespace

bankVC::bankVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

void bankVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    issetbank = false;
    isSet = false;
    setNavTitleImg(QStringLiteral("yinhangka-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    layOut();
    for (TextField *field : {nameField, banckTypeField, bankNumberField, bankAddressField, passField})
        field->setShouldReturn([this] {
            view()->endEditing();
            return true;
        });
    setupForDismissKeyboard(this);
    typeBut->setAction([this] { seleBank(); });
    // bindingBank holds the button through this guard, so it is made before the button gets its
    // action.
    m_guard = new SubmitGuard(confirmBtn);
    confirmBtn->setAction([this] { bindingBank(); });
    showLoading();
    getBankInformation();
}

void bankVC::layOut()
{
    const qreal width = Screen::width();
    const qreal valueWidth = width - valueLeft - 15;
    const QColor captionColor = Color::rgb(51, 51, 51);
    qreal y = navigationViewHeight() + 20;
    // Stores the new caption through the reference, returns the frame for the value and moves y
    // down by 44 + 10. If the first row starts at 84, the next ones start at 138, 192 and 246.
    auto rowAt = [&](Label *&caption) {
        caption = rowLabel(view(), QRectF(15, y, valueLeft - 20, rowHeight), captionColor);
        const QRectF value(valueLeft, y, valueWidth, rowHeight);
        y += rowHeight + rowGap;
        return value;
    };
    QRectF value = rowAt(khxmLab);
    nameField = rowField(view(), value, QStringLiteral("请输入开户人姓名"));
    humingLab = rowLabel(view(), value, captionColor);
    value = rowAt(yhmcLab);
    banckTypeField = rowField(view(), value, QStringLiteral("请选择银行"));
    bankLab = rowLabel(view(), value, captionColor);
    jiantouIma = new ImageView(QRectF(value.right() - 24, value.center().y() - 6, 12, 12));
    jiantouIma->setImageNamed(arrowClosed);
    view()->addSubview(jiantouIma);
    // Added after the field at the same frame, so it takes the tap: the bank is picked from the
    // list, not typed.
    typeBut = new Button(value);
    typeBut->setAccessibleName(QStringLiteral("选择银行"));
    view()->addSubview(typeBut);
    value = rowAt(khzhLab);
    bankNumberField = rowField(view(), value, QStringLiteral("请输入银行卡号"));
    bankNumberField->setKeyboardType(TextField::KeyboardType::NumberPad);
    bankIDlab = rowLabel(view(), value, captionColor);
    value = rowAt(khdzLab);
    bankAddressField = rowField(view(), value, QStringLiteral("请输入开户地址"));
    addressLab = rowLabel(view(), value, captionColor);
    // Taken before the password row, which shows only with the form. That row covers 10 to 54
    // below this point, so setButtonHigh(66) leaves 12 free under it, while 20 brings the button
    // up to the fourth row when the password is hidden.
    m_lastRowBottom = value.bottom();

    txianPassLab = rowLabel(view(), QRectF(15, y, valueLeft - 20, rowHeight), captionColor);
    txianPassLab->setText(QStringLiteral("提现密码"));
    passField = rowField(view(), QRectF(valueLeft, y, valueWidth, rowHeight), QStringLiteral("请输入提现密码"));
    passField->setSecureTextEntry(true);
    setCaptions(plainCaptions);

    tishiLab = rowLabel(view(), QRectF(15, y + rowHeight + 4, width - 30, 20), Color::rgb(153, 153, 153));
    tishiLab->setFont(Font::system(12));
    tishiLab->setText(QStringLiteral("银行卡用于提现到账，请填写本人的银行卡"));
    confirmBtn = new Button(QRectF(40, 0, width - 80, 44));
    view()->addSubview(confirmBtn);
    setButtonHigh(66);
}

// These show in the form and hide in the card view. The password caption belongs here and not in
// captions(), whose four labels stay visible in both states.
QList<View *> bankVC::formViews() const
{
    return {nameField, banckTypeField, bankNumberField, bankAddressField, passField, typeBut, jiantouIma, txianPassLab};
}

// The order holder, bank, number, address is shared with captions(), the caption texts and the
// reply keys in cardStateAnswered, all matched by index, so a change to one must be made in the
// others.
QList<Label *> bankVC::cardLabels() const { return {humingLab, bankLab, bankIDlab, addressLab}; }

QList<Label *> bankVC::captions() const { return {khxmLab, yhmcLab, khzhLab, khdzLab}; }

void bankVC::setCaptions(const QStringList &texts)
{
    const QList<Label *> labels = captions();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts.value(i));
}

void bankVC::setButtonHigh(qreal high)
{
    m_buttonHigh = high;
    QRectF frame = confirmBtn->frame();
    frame.moveTop(m_lastRowBottom + high);
    confirmBtn->setFrame(frame);
}

void bankVC::setConfirmImages(const QString &normal, const QString &highlighted)
{
    confirmBtn->setBackgroundImage(Images::named(normal));
    confirmBtn->setBackgroundImage(Images::named(highlighted), Button::State::Highlighted);
}

void bankVC::showLoading()
{
    for (Label *caption : captions())
        caption->setHidden(true);
    confirmBtn->setHidden(true);
    for (Label *label : cardLabels())
        label->setHidden(true);
    for (View *view : formViews())
        view->setHidden(true);
    tishiLab->setHidden(true);
}

// Leaves issetbank alone, so the caller has to set it; isnotsetBank, in contrast, clears the flag
// itself.
void bankVC::issetBank()
{
    for (Label *label : cardLabels())
        label->setHidden(false);
    for (View *view : formViews())
        view->setHidden(true);
    setButtonHigh(20);
    setConfirmImages(QStringLiteral("img_xgzl_xiugai"), QStringLiteral("img_xgzl_xiugai_an"));
}

void bankVC::isnotsetBank()
{
    issetbank = false;
    for (View *view : formViews())
        view->setHidden(false);
    for (Label *label : cardLabels())
        label->setHidden(true);
    setButtonHigh(66);
    setConfirmImages(QStringLiteral("img_xgzl_bangding"), QStringLiteral("img_xgzl_bangding_an"));
}

// isnotsetBank runs first because it resets the views and the button pictures; the exceptions
// follow. The holder stays fixed, so the label replaces its field, and bindingBank later reads
// that visible label as holderFixed. The other three values are copied from the labels, which must
// be filled by then.
void bankVC::enterChangeForm()
{
    isnotsetBank();
    humingLab->setHidden(false);
    nameField->setHidden(true);
    setConfirmImages(QStringLiteral("img_xgzl_queding"), QStringLiteral("img_xgzl_queding_an"));
    isSet = true;
    banckTypeField->setText(bankLab->text());
    bankNumberField->setText(bankIDlab->text());
    bankAddressField->setText(addressLab->text());
}

void bankVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void bankVC::getBankInformation()
{
    m_http->httpGetManager(WalletApi::bankCardState(), {}, this,
                           [this](const QJsonValue &reply) { cardStateAnswered(reply); }, {});
}

void bankVC::cardStateAnswered(const QJsonValue &reply)
{
    for (Label *caption : captions())
        caption->setHidden(false);
    confirmBtn->setHidden(false);
    tishiLab->setHidden(true);
    // A reply that is not an object becomes an empty one here. Only a flag of "1" leads to the
    // card view; other values lead to the form for a first card.
    const QJsonObject answer = reply.toObject();
    if (Strings::textForm(answer.value(QStringLiteral("flag"))) != QLatin1String("1")) {
        isSet = false;
        isnotsetBank();
        return;
    }
    const QJsonObject card = answer.value(QStringLiteral("bankinfo")).toObject();
    const char *const keys[] = {"accountholder", "bankname", "bankcardid", "bankaddress"};
    const QList<Label *> labels = cardLabels();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(Strings::textForm(card.value(QLatin1String(keys[i]))));
    setCaptions(colonCaptions);
    issetBank();
    issetbank = true;
    // Skips the card view. It has to come after the labels are filled and issetbank is set,
    // because enterChangeForm copies those texts and clears the flag, so the first press already
    // sends the form.
    if (m_type == 2)
        enterChangeForm();
}

void bankVC::bindingBank()
{
    // On a bound card this press changes only the screen. enterChangeForm clears issetbank through
    // isnotsetBank, so the next press goes on to the checks below.
    if (issetbank) {
        setCaptions(plainCaptions);
        enterChangeForm();
        return;
    }
    view()->endEditing();
    // At this point the holder's label is visible only in the change form, where nameField is
    // hidden and not filled, so the name has to come from the label.
    const bool holderFixed = !humingLab->isHidden();
    const QString holder = holderFixed ? humingLab->text() : nameField->text();
    const QString refusal =
        BankCardForm::refusal(holderFixed, holder, bankNumberField->text(), bankAddressField->text());
    if (!refusal.isEmpty()) {
        showTip(refusal);
        return;
    }
    // Held only after the checks have passed, so a refused form leaves the button usable. isSet
    // chooses between the pictures of the change form and those of the binding form.
    m_guard->hold(isSet ? QStringLiteral("img_xgzl_queding_hui") : QStringLiteral("img_xgzl_bangding_hui"),
                   isSet ? QStringLiteral("img_xgzl_queding") : QStringLiteral("img_xgzl_bangding"));
    // The card is bound whether or not the member stays on the screen, so the
    // request belongs to the member who asked and its outcome shows on the window.
    QPointer<bankVC> self(this);
    m_http->httpGetOnce(WalletApi::changeBankCard(banckTypeField->text(), bankNumberField->text(), holder,
                                                  bankAddressField->text(), passField->text()),
                        {}, MemberRequests::context(), [self](const QJsonValue &reply) { changeAnswered(self, reply); },
                        [self](const QString &) {
                            // A failed request does not show whether the card was changed. The
                            // button stays held until the callback given here runs, and self is
                            // tested at that moment because the screen may have closed meanwhile.
                            UncertainOutcome::tell(UncertainOutcome::bankCard, {}, {}, [self] {
                                if (self)
                                    self->m_guard->release();
                            });
                        });
}

// Runs without an instance, since the screen may be gone when the reply comes; whatever belongs to
// the screen is reached through self after a test.
void bankVC::changeAnswered(const QPointer<bankVC> &self, const QJsonValue &reply)
{
    if (self)
        self->m_guard->release();
    const QJsonObject answer = reply.toObject();
    const QString flag = Strings::textForm(answer.value(QStringLiteral("flag")));
    const QString msg = Strings::textForm(answer.value(QStringLiteral("msg")));
    if (flag == QLatin1String("1")) {
        // Tested anew when the alert is confirmed, as the screen can close while the alert is up
        // or have no navigation controller left.
        showTip(msg, [self](const QString &) {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
        return;
    }
    if (flag == QLatin1String("-2"))
        CustomAlertView::sharedAlert()->droppedNotice();
    // The client shows the sign-out codes' pop-ups; another alert would wait over the rebuilt root.
    if (!AFHttpRequestManager::signsOut(reply))
        showTip(msg);
}

// The arrow is set last because createType calls closePicker, which turns it back to the closed
// picture.
void bankVC::seleBank()
{
    createType(typeBut, pickerHeight);
    jiantouIma->setImageNamed(arrowOpen);
}

// bankType is filled before the list can ask for rows, and an open picker is closed first so that
// only one cover exists. The panel starts 36 down the 44-high button and so overlaps its last 8.
void bankVC::createType(Button *button, qreal height)
{
    bankType = BankCardForm::bankNames();
    closePicker();
    bgview = DropDownList::makeCover(view(), [this] { singleGestClick(); });
    const QRectF at = button->frame();
    View *panel = DropDownList::makePanel(bgview, QRectF(at.x() + 15, at.y() + 36, at.width() - 40, height));
    TableView *list = DropDownList::makeList(panel, panel->bounds());
    list->setDataSource(this);
    list->setDelegate(this);
}

// With no picker open only the arrow is set. The call can come from a tap on the cover or on a row
// of its list, so deleteLater puts the deletion off until that event has been handled, and the
// null pointer makes a second call skip it.
void bankVC::closePicker()
{
    jiantouIma->setImageNamed(arrowClosed);
    if (bgview) {
        bgview->removeFromSuperview();
        bgview->deleteLater();
    }
    bgview = nullptr;
}

void bankVC::singleGestClick() { closePicker(); }

int bankVC::numberOfRows(TableView &, int) { return int(bankType.size()); }

TableViewCell *bankVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<recordCell *>(table.dequeueReusableCell(QStringLiteral("recordCell")));
    cell->titleLab()->setText(bankType.value(indexPath.row));
    return cell;
}

void bankVC::didSelectRow(TableView &, const IndexPath &indexPath)
{
    banckTypeField->setText(bankType.value(indexPath.row));
    closePicker();
}
