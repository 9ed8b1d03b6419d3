/*
 * Builds the form for reporting an offline transfer and sends the report. viewDidLoad makes the
 * scroll view, the container and the keyboard handling, so a subclass calls it before adding
 * fields and buttons, which go into countView. Fields made by addField are also kept in m_fields,
 * the list that the tap, the Return chain and the emptying after an accepted report work through.
 * submitReport locks the submit button and giveSubmitBack releases it on the reply path; a
 * transport failure does not release it.
 */
#include "wallet/TransferFormVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/MemberRequests.h"
#include "betting/ServerRecord.h"
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"
#include "wallet/KeyboardAvoidance.h"
#include "wallet/TransferAmount.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr qreal formInset = 15;
constexpr qreal captionWidth = 84;
constexpr qreal fieldHeight = 40;
constexpr int copyGreyMs = 2000;

}  // namespace

const QString TransferFormVC::copyImage = QStringLiteral("img_tianxiecunkuan_fuzhi-2");
const QString TransferFormVC::copyPressedImage = QStringLiteral("img_tianxiecunkuan_fuzhihuise");
const QString TransferFormVC::submitImage = QStringLiteral("img_tianxiecunkuan_tijiao");
const QString TransferFormVC::submitGreyImage = QStringLiteral("img_tianxiecunkuan_tijiao_hui");

TransferFormVC::TransferFormVC(QObject *parent) : FatherViewController(parent) {}

void TransferFormVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = Screen::isTallScreen() ? 90 : 66;
    m_scrollView = new ScrollView(QRectF(0, top, Screen::width(), Screen::height() - top));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setBounces(true);
    view()->addSubview(m_scrollView);
    // As tall as the visible area from the start, so a tap on the blank part still lands on the
    // form; setFormHeight can grow it later.
    countView = new View(QRectF(0, 0, Screen::width(), m_scrollView->bounds().height()));
    m_scrollView->addSubview(countView);
    m_keyboard = new KeyboardAvoidance(m_scrollView);

    auto *tap = new TapGesture([this](GestureRecognizer &) {
        for (TextField *field : std::as_const(m_fields))
            field->resignFirstResponder();
        formTapped();
    });
    tap->setShouldReceiveTouch([this](GestureRecognizer &, View &touched) { return takesFormTap(touched); });
    // Touches go on to the views under the finger as well, so a tap that closes the keyboard does
    // not swallow a button press.
    tap->setCancelsTouchesInView(false);
    countView->addGestureRecognizer(tap);
}

void TransferFormVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    // Paired with the stop() in viewWillDisappear, so an override of either method has to call
    // this class's version.
    m_keyboard->start();
}

void TransferFormVC::viewWillDisappear(bool animated)
{
    FatherViewController::viewWillDisappear(animated);
    m_keyboard->stop();
}

void TransferFormVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

bool TransferFormVC::takesFormTap(View &) const { return true; }

TextField *TransferFormVC::addField(qreal top, const QString &caption, int tag, Label **captionLabel)
{
    Label *captionView = addLabel(QRectF(formInset, top, captionWidth, fieldHeight), 14, Color::rgb(51, 51, 51));
    captionView->setText(caption);
    if (captionLabel)
        *captionLabel = captionView;
    // The field takes what the insets and the caption leave: on a 320-wide screen 320 - 30 - 84 =
    // 206, starting at x 99.
    auto *field = new TextField(
        QRectF(formInset + captionWidth, top, Screen::width() - 2 * formInset - captionWidth, fieldHeight));
    field->setFont(Font::system(13));
    field->setBackgroundColor(Color::rgb(255, 255, 255));
    field->setCornerRadius(3);
    field->setBlankLeftView(8);
    field->setTag(tag);
    countView->addSubview(field);
    m_fields << field;
    return field;
}

Label *TransferFormVC::addLabel(const QRectF &frame, qreal pointSize, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(pointSize));
    label->setTextColor(color);
    countView->addSubview(label);
    return label;
}

Button *TransferFormVC::addCopyButton(const QRectF &frame, std::function<void()> action)
{
    auto *button = new Button(frame);
    button->setTitle(QStringLiteral("复制"));
    button->setFont(Font::system(12));
    button->setTitleColor(Color::rgb(255, 255, 255));
    button->setBackgroundImage(Images::named(copyImage));
    button->setAction(std::move(action));
    countView->addSubview(button);
    return button;
}

void TransferFormVC::addSubmitButton(qreal top, std::function<void()> action)
{
    submitButton = new Button(QRectF(formInset, top, Screen::width() - 2 * formInset, 44));
    submitButton->setBackgroundImage(Images::named(submitImage));
    submitButton->setAction(std::move(action));
    countView->addSubview(submitButton);
}

void TransferFormVC::setFormHeight(qreal bottom)
{
    // Never shorter than the visible area: in a scroll view 500 high, a bottom of 400 gives a
    // container of 500, and a bottom of 700 gives 700, which scrolls.
    countView->setFrame(QRectF(0, 0, Screen::width(), std::max(bottom, m_scrollView->bounds().height())));
    m_scrollView->setContentSize(countView->frame().size());
}

void TransferFormVC::limitLength(TextField *field, int limit)
{
    QPointer<TextField> limited = field;
    // With a limit of 4, "12345" becomes "1234"; should setText run the handler again, the length
    // is no longer above the limit and it stops. Length counts UTF-16 units, so a character
    // outside the basic plane takes two.
    field->setTextDidChange([limited, limit] {
        if (limited && limited->text().size() > limit)
            limited->setText(limited->text().left(limit));
    });
}

void TransferFormVC::chainReturnKeys(int lastTag)
{
    // Covers the fields added so far, so this call comes after the last addField.
    for (TextField *field : std::as_const(m_fields)) {
        QPointer<TextField> current = field;
        field->setShouldReturn([this, current, lastTag] {
            if (!current)
                return false;
            // With tags 1 to 3 and lastTag 3, Return in 1 or 2 moves on and in 3 closes the
            // keyboard. A gap in the tags finds no next view and leaves the focus where it is.
            if (current->tag() >= lastTag) {
                current->resignFirstResponder();
            } else if (auto *next = qobject_cast<TextInput *>(countView->viewWithTag(current->tag() + 1))) {
                next->becomeFirstResponder();
            }
            return false;
        });
    }
}

void TransferFormVC::copyFrom(Button *button, const QString &text)
{
    Pasteboard::setString(text);
    // Without a button the text is still copied and the toast shown; only the grey phase is
    // skipped.
    if (button) {
        button->setBackgroundImage(Images::named(copyPressedImage));
        dispatch::mainAfter(copyGreyMs, button,
                            [button] { button->setBackgroundImage(Images::named(copyImage)); });
    }
    Common::showLoginXmppSuccView(QStringLiteral("复制成功"));
}

QString TransferFormVC::amountPlaceholder() const
{
    // With min 100 and max 50000 the text ends in (100-50000), so both limits have to be set
    // before the placeholder is made.
    return QStringLiteral("请填写您此次汇款的金额(%1-%2)")
        .arg(TransferAmount::limitText(min), TransferAmount::limitText(max));
}

bool TransferFormVC::isChineseName(const QString &name)
{
    // The star lets empty text pass, so a caller that requires a name has to test for emptiness
    // itself; a Latin letter, a blank or a middle dot fails.
    static const QRegularExpression chinese(QStringLiteral("^[\\x{4E00}-\\x{9FA5}]*$"));
    return chinese.match(name).hasMatch();
}

// The date follows GMT+8 whatever zone the device is in: 17:00 UTC on the 1st already gives the
// 2nd.
QString TransferFormVC::todayText() { return Gmt8::toGmt8(Clock::now()).toString(QStringLiteral("yyyy-MM-dd")); }

void TransferFormVC::submitReport(const QString &url, std::function<void()> recordAccepted)
{
    // Locked before the request goes out, so a second tap cannot send the same report again while
    // the first is pending.
    submitButton->setBackgroundImage(Images::named(submitGreyImage));
    submitButton->setUserInteractionEnabled(false);
    // Weak, because the reply can come after the form has gone; each use in the reply handler
    // tests it first.
    QPointer<TransferFormVC> form = this;
    // The report is made whether or not the member stays on the screen, so the
    // request belongs to the member who asked and its outcome shows on the window.
    AFHttpRequestManager().httpGetOnce(
        url, {}, MemberRequests::context(),
        [form, recordAccepted](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            const qint64 flag = Strings::integerValue(envelope.value(QStringLiteral("flag")));
            // Runs without looking at the form, so recordAccepted must not rely on the form still
            // existing.
            if (flag == 1 && recordAccepted)
                recordAccepted();
            if (form && flag == 1) {
                // Comes before the fields are emptied, so the form's own step can still read what
                // was typed.
                form->reportAccepted();
                for (TextField *field : std::as_const(form->m_fields))
                    field->setText(QString());
            }
            if (AFHttpRequestManager::signsOut(envelope)) {
                if (form)
                    form->giveSubmitBack();
                return;
            }
            CustomAlertView::sharedAlert()->alertViewWithTitle(
                QStringLiteral("提示"), ServerRecord::fieldText(envelope.value(QStringLiteral("msg"))),
                [form](const QString &) {
                    if (form)
                        form->giveSubmitBack();
                });
        },
        // The report may have arrived: the button stays grey while the form lasts.
        [](const QString &) { UncertainOutcome::tell(UncertainOutcome::transferRecords, {}); });
}

void TransferFormVC::giveSubmitBack() { Common::activateButton(submitButton, submitImage); }
