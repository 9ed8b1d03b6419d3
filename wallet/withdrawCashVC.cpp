/*
 * Runs the withdrawal form, from filling it to sending the request. Loading builds the view, wires
 * its fields and buttons, then sends separate reads for the card, the balance and the free
 * withdrawals, whose replies fill the labels. Typed amounts are filtered against m_balance, and
 * confirming checks the entry before m_guard holds the button and the request goes out. That
 * request can outlast the screen, so its handlers reach the screen through a QPointer. A
 * successful withdrawal clears the fields and reads the balance and counts again.
 */
#include "wallet/withdrawCashVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberRequests.h"
#include "Common/WPHTTPSessionManager.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/SubmitGuard.h"
#include "ui/UncertainOutcome.h"
#include "wallet/WalletApi.h"
#include "wallet/bankVC.h"
#include "wallet/withdrawCashView.h"

#include <QPointer>

namespace {

// Doubles as state: getBankInformation writes it when no card is bound, and confirmBtnClick
// compares the label with it. Both must keep using this constant.
const QString noCard = QStringLiteral("尚未添加银行卡");
// Must match the words inside the fee hint that withdrawCashView creates, because updataWithDict
// finds and replaces them there.
const QString pending = QStringLiteral("获取中...");
// Names the same image that withdrawCashView gives the confirm button at the start.
const QString normalConfirm = QStringLiteral("img_tx_querentixian");
const QColor countRed = Color::rgb(217, 32, 48);
// Room the keyboard lift keeps below a field: the field, the bar over the keyboard, the keyboard and a margin.
const qreal liftRoom = 74 + 36 + 216 + 70;

// Computed at each call from the current screen width; 32 is the scroll view's margin of 16 on
// both sides.
QSizeF formContentSize() { return QSizeF(Screen::width() - 32, 550); }

// Gives the flag as text, so callers compare it with strings such as "1", "0" or "-2".
QString flagOf(const QJsonObject &reply) { return Strings::textForm(reply.value(QStringLiteral("flag"))); }

// `text` with the given ranges in red, the rest in the label's own colour.
AttributedString withRed(const QString &text, std::initializer_list<TextRange> ranges)
{
    AttributedString coloured(text);
    for (const TextRange &range : ranges)
        coloured.addAttributes(range, TextAttributes{.foregroundColor = countRed});
    return coloured;
}

// The member's count or rate as shown; a missing one as a dash.
QString shown(const QJsonValue &value) { return value.isUndefined() || value.isNull() ? QStringLiteral("-") : Strings::textForm(value); }

}  // namespace

withdrawCashVC::withdrawCashVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

void withdrawCashVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("tixian-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));

    const qreal top = navigationViewHeight();
    scrollView = new ScrollView(QRectF(16, top, Screen::width() - 32, Screen::height() - top));
    view()->addSubview(scrollView);
    scrollView->setContentSize(formContentSize());
    scrollView->setShowsVerticalScrollIndicator(false);
    // The form view has to exist before the steps below, which reach into its labels, fields and
    // buttons.
    tixianView = new withdrawCashView(QRectF(0, 0, scrollView->frame().width(), 600));
    scrollView->addSubview(tixianView);

    for (View *rounded : {static_cast<View *>(tixianView->alerlLab), static_cast<View *>(tixianView->bankLab),
                          static_cast<View *>(tixianView->tishiImage)}) {
        rounded->setCornerRadius(5);
        rounded->setClipsToBounds(true);
    }
    setUpFields();

    Button *addBank = tixianView->addBankBtn;
    AttributedString addTitle(QStringLiteral("添加银行卡"), TextAttributes{.font = Font::system(14),
                                                                           .foregroundColor = Color::rgb(242, 170, 40),
                                                                           .underline = true});
    addBank->setAttributedTitle(addTitle);
    addBank->setAction([this] { addBankBtnClick(); });
    // The guard works on the confirm button, so it is made once the view has created it and before
    // a tap can call hold.
    m_guard = new SubmitGuard(tixianView->confirmBtn);
    tixianView->confirmBtn->setAction([this] { confirmBtnClick(); });
    tixianView->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { OnTouchViewHideKeyBoard(); }));

    // The reads come last because getAmount writes to a label immediately and the replies write to
    // others.
    getBankInformation();
    getAmount();
    getTixianNumb();
}

// Wires the three fields alike from a small table; the amount field then gets two handlers of its
// own.
void withdrawCashVC::setUpFields()
{
    const struct {
        TextField *field;
        qreal leftWidth;
        TextField::KeyboardType keyboard;
    } fields[] = {
        {tixianView->bankField, 65, TextField::KeyboardType::DecimalPad},
        {tixianView->quField, 10, TextField::KeyboardType::NumberPad},
        {tixianView->tiField, 10, TextField::KeyboardType::Default},
    };
    for (const auto &entry : fields) {
        // The handlers capture this copied pointer, not the entry, because the table ends with
        // this method.
        TextField *field = entry.field;
        field->setBlankLeftView(entry.leftWidth);
        field->setKeyboardType(entry.keyboard);
        field->setReturnKeyType(TextField::ReturnKey::Done);
        field->setShouldBeginEditing([this, field] { return textFieldShouldBeginEditing(field); });
        field->setDidEndEditing([this, field] { textFieldDidEndEditing(field); });
        field->setShouldReturn([this] { return textFieldShouldReturn(); });
    }
    TextField *amount = tixianView->quField;
    amount->setTextDidChange([this, amount] { textFieldDidChange(amount); });
    // Needs no captured screen, since showTip is static.
    amount->setOutsidePadRefused([] { showTip(WithdrawAmount::notWholeRefusal()); });
}

void withdrawCashVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// Without flag "1" the card counts as missing and the label takes noCard. Otherwise it shows the
// holder with the card number in brackets, and the bank's name goes on the line below.
void withdrawCashVC::getBankInformation()
{
    m_http->httpGetManager(
        WalletApi::bankCardState(), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            Label *bankLab = tixianView->bankLab;
            if (flagOf(answer) != QLatin1String("1")) {
                bankLab->setText(noCard);
                return;
            }
            const QJsonObject card = answer.value(QStringLiteral("bankinfo")).toObject();
            // Both values go into one arg call, so a percent sign inside the holder's name is not
            // taken for a place marker.
            bankLab->setText(QStringLiteral(" %1(%2)").arg(Strings::textForm(card.value(QStringLiteral("accountholder"))),
                                                          Strings::textForm(card.value(QStringLiteral("bankcardid")))));
            bankLab->setTextAlignment(Qt::AlignLeft);
            tixianView->bankname->setText(Strings::textForm(card.value(QStringLiteral("bankname"))));
            // On screens 320 wide the two lines drop from the sizes 14 and 13 set by the view to
            // 13 and 12.
            if (Screen::width() == 320) {
                bankLab->setFont(Font::system(13));
                tixianView->bankname->setFont(Font::system(12));
            }
        },
        {});
}

// Runs at loading, after a successful withdrawal and from the uncertain-outcome handling. A reply
// without flag "1" leaves m_balance as it was.
void withdrawCashVC::getAmount()
{
    tixianView->balanceLab->setText(QStringLiteral("你的余额为 (获取中...)"));
    HttpSession::get(
        WalletApi::userAmount(), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this),
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            if (flagOf(answer) != QLatin1String("1"))
                return;
            const QString balance = Strings::textForm(answer.value(QStringLiteral("result")));
            // Kept from the same text that the label shows, so the amount checks and the display
            // share one source.
            m_balance = ExactBalance::fromText(balance);
            tixianView->tishiLab->setText(QStringLiteral("您的余额为 %1 元宝").arg(balance));
        },
        {});
}

void withdrawCashVC::getTixianNumb()
{
    HttpSession::get(
        WalletApi::drawTimes(), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this),
        [this](const QJsonValue &reply) { updataWithDict(reply.toObject()); }, {});
}

// Fills the free-withdrawal and fee hints. A missing or null value shows as a dash, and flag "0"
// also brings up the reply's message, though the hints are still filled.
void withdrawCashVC::updataWithDict(const QJsonObject &dict)
{
    const QString total = shown(dict.value(QStringLiteral("totaltimes")));
    const QString left = shown(dict.value(QStringLiteral("lefttimes")));
    const QJsonValue rateValue = dict.value(QStringLiteral("rate"));
    const QString rate = rateValue.isUndefined() || rateValue.isNull()
                             ? QStringLiteral("-")
                             : QString::asprintf("%.f%%", Strings::doubleValue(rateValue) * 100);
    if (flagOf(dict) == QLatin1String("0")) {
        // The alert may be answered after the screen is gone, so its handler checks the pointer,
        // and then the navigation controller, before popping.
        QPointer<withdrawCashVC> self(this);
        showTip(Strings::textForm(dict.value(QStringLiteral("msg"))), [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
    }

    const QString counts = QStringLiteral("每日有 %1 次免费提现机会,当前剩余 %2 次").arg(total, left);
    // Searching from the front for the total and from the back for the rest keeps equal numbers
    // apart. With 3 and 3 the ranges start at 4 and 19; two forward searches would both find 4.
    const qsizetype totalAt = counts.indexOf(total);
    const qsizetype leftAt = counts.lastIndexOf(left);
    tixianView->tishi2Lab->setAttributedText(withRed(counts, {{totalAt, total.size()}, {leftAt, left.size()}}));

    // In the first reply the rate takes the place of the loading words, and is then looked up
    // again to colour it.
    const QString fee = tixianView->tishi3Lab->text().replace(pending, rate);
    tixianView->tishi3Lab->setAttributedText(withRed(fee, {{fee.indexOf(rate), rate.size()}}));
}

// Writes the text back only when the filter changed it, so an acceptable entry is left alone.
void withdrawCashVC::textFieldDidChange(TextField *field)
{
    const QString filtered = WithdrawAmount::filtered(field->text(), m_balance);
    if (filtered != field->text())
        field->setText(filtered);
}

// Lifts the form when the keyboard would cover the field, measured from the field's top within the
// form. On a screen 568 high the password field at 194 gives 568 - (194 + 396) = -22, so the form
// scrolls up by 22; the amount field at 90 leaves 82 and stays put.
bool withdrawCashVC::textFieldShouldBeginEditing(TextField *field)
{
    scrollView->setContentSize(formContentSize());
    const qreal gap = Screen::height() - (field->convertPoint(QPointF(), tixianView).y() + liftRoom);
    if (gap <= 0)
        scrollView->setContentOffset(QPointF(0, -gap), true);
    return true;
}

void withdrawCashVC::textFieldDidEndEditing(TextField *field)
{
    // All three fields share this handler, and the tag limits the balance check to the amount. It
    // only warns and leaves the text in place.
    if (field->tag() == withdrawCashView::amountTag && WithdrawAmount::exceedsBalance(field->text(), m_balance))
        showTip(QStringLiteral("提现金额已超过您的余额"));
}

bool withdrawCashVC::textFieldShouldReturn()
{
    hideKeyboard();
    return true;
}

void withdrawCashVC::OnTouchViewHideKeyBoard() { hideKeyboard(); }

// Asks all three fields to give up focus, so callers need not know which one is being edited. The
// form scrolls back to the top only on screens wider than 320.
void withdrawCashVC::hideKeyboard()
{
    for (TextField *field : {tixianView->bankField, tixianView->quField, tixianView->tiField})
        field->resignFirstResponder();
    if (Screen::width() > 320)
        resume();
}

void withdrawCashVC::resume()
{
    scrollView->setContentSize(formContentSize());
    scrollView->setContentOffset(QPointF(0, 0), true);
}

void withdrawCashVC::addBankBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new bankVC, true);
}

// Refuses locally first, showing the reason and sending nothing. After that the keyboard goes away
// and the button is held before the request starts, so a second tap does not meet an active
// button.
void withdrawCashVC::confirmBtnClick()
{
    const QString amount = tixianView->quField->text();
    const QString refusal = WithdrawAmount::refusal(tixianView->bankLab->text() != noCard, amount);
    if (!refusal.isEmpty()) {
        showTip(refusal);
        return;
    }
    hideKeyboard();
    m_guard->hold(QStringLiteral("img_tx_querentixian_hui"), normalConfirm);
    // The money leaves whether or not the member stays on the screen, so the
    // request belongs to the member who asked and its outcome shows on the window.
    QPointer<withdrawCashVC> self(this);
    m_http->httpGetOnce(
        WalletApi::drawMoney(tixianView->tiField->text(), amount), {}, MemberRequests::context(),
        [self](const QJsonValue &reply) { drawmoneyAnswered(self, reply); },
        [self](const QString &) {
            UncertainOutcome::tell(
                UncertainOutcome::accountRecords,
                [self] {
                    if (self)
                        self->getAmount();
                },
                {},
                [self] {
                    if (self)
                        self->m_guard->release();
                });
        });
}

// Static, because the answer may arrive when the screen no longer exists: work on the form sits
// behind the check of self, and the alerts below it run either way.
void withdrawCashVC::drawmoneyAnswered(const QPointer<withdrawCashVC> &self, const QJsonValue &reply)
{
    const QJsonObject answer = reply.toObject();
    const QString flag = flagOf(answer);
    if (self) {
        // Released for every flag, so a refused withdrawal can be corrected and sent again with
        // the entries still in the fields.
        self->m_guard->release();
        if (flag == QLatin1String("1")) {
            // The balance and counts are asked for again instead of being worked out from the
            // amount sent.
            self->getAmount();
            self->getTixianNumb();
            self->tixianView->tiField->setText(QString());
            self->tixianView->quField->setText(QString());
        }
    }
    if (flag == QLatin1String("-2"))
        CustomAlertView::sharedAlert()->droppedNotice();
    // The client shows the sign-out codes' pop-ups; another alert would wait over the rebuilt root.
    if (!AFHttpRequestManager::signsOut(reply))
        showTip(Strings::textForm(answer.value(QStringLiteral("msg"))));
}

// Callers may leave out the handler, and calling an empty std::function would throw, hence the
// test inside.
void withdrawCashVC::showTip(const QString &text, std::function<void()> ok)
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, [ok](const QString &) {
        if (ok)
            ok();
    });
}
