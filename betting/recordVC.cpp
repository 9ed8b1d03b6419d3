/*
 * Runs the bet-record query form. viewDidLoad builds four rows, each a read-only field with an
 * arrow and a button over it, and one tag from 0 to 3 ties these together. btnClick opens a list
 * or a date panel for the tag, the choice is written back into the field as text, and viewRemove
 * closes the panel. The field texts are the form's state: confirmBtnClick reads the game and the
 * days from them and hands them to a recordResultVC.
 */
#include "betting/recordVC.h"

#include "betting/DropDownList.h"
#include "betting/Lottery.h"
#include "betting/recordCell.h"
#include "betting/recordResultVC.h"
#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/DatePicker.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"

#include <QLineEdit>

namespace {

const QString arrowClosed = QStringLiteral("img_jlcx_xl_sanjiao");
const QString arrowOpen = QStringLiteral("img_jlcx_xl_sanjiao-an");
// Indexed by tag, so this order also fixes which field is which in the accessors and in btnClick.
const char *const formCaptions[] = {"游戏类型", "记录类型", "开始时间", "结束时间"};
constexpr qreal formRowHeight = 40;
constexpr qreal formRowGap = 20;
constexpr qreal formFieldLeft = 100;
constexpr qreal formArrowSize = 12;

// The calendar day at GMT+8, whatever the device's zone: at 17:00 UTC on 4 March it is already 5
// March.
QDate todayInGmt8() { return Gmt8::toGmt8(Clock::now()).date(); }

}  // namespace

// Used both to write the day fields and to parse them in confirmBtnClick; recordResultVC also
// takes its days in this form.
const QString recordVC::formatter = QStringLiteral("yyyy-MM-dd");

recordVC::recordVC(QObject *parent) : FatherViewController(parent) {}

// Positions count here: viewDidLoad and lotteryOfGame pick the games by index, so a new game goes
// at the end or both must be changed.
const QStringList &recordVC::gameArr()
{
    static const QStringList games = {QStringLiteral("全部"), QStringLiteral("北京28"), QStringLiteral("加拿大28")};
    return games;
}

const QStringList &recordVC::recordArr()
{
    static const QStringList kinds = {QStringLiteral("投注记录")};
    return kinds;
}

// Compares with the list's own texts, so the field must hold one of them unaltered. 全部 has no test
// of its own and falls through to 0, as does an unknown text.
qint64 recordVC::lotteryOfGame(const QString &game)
{
    if (game == gameArr()[1])
        return qint64(Lottery::Beijing);
    if (game == gameArr()[2])
        return qint64(Lottery::Canada);
    return 0;
}

void recordVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("jiluchaxun-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    qreal y = navigationViewHeight() + formRowGap;
    // The lists are appended in tag order, so m_fields[2], m_arrows[2] and m_choiceButtons[2] all
    // belong to the start day. The field accessors index m_fields directly and are valid only
    // after this loop.
    for (int tag = 0; tag < 4; ++tag, y += formRowHeight + formRowGap) {
        auto *caption = new Label(QRectF(20, y, formFieldLeft - 20, formRowHeight));
        caption->setText(QString::fromUtf8(formCaptions[tag]));
        caption->setFont(Font::system(15));
        caption->setTextColor(Color::rgb(51, 51, 51));
        view()->addSubview(caption);

        const QRectF frame(formFieldLeft, y, Screen::width() - formFieldLeft - 20, formRowHeight);
        auto *field = new TextField(frame);
        field->setFont(Font::system(15));
        field->setBackgroundColor(Color::white());
        field->setCornerRadius(4);
        // The field only displays its text; choices are made through the button laid over it
        // below.
        field->setUserInteractionEnabled(false);
        textFieldLeftInterVal(field);
        view()->addSubview(field);
        m_fields << field;

        // On a screen 320 wide the field ends at 300, so the arrow starts at 272; it sits 14 below
        // the field's top to be centred in the 40 of height.
        auto *arrow = new ImageView(QRectF(frame.right() - 16 - formArrowSize, y + (formRowHeight - formArrowSize) / 2,
                                           formArrowSize, formArrowSize));
        arrow->setImageNamed(arrowClosed);
        view()->addSubview(arrow);
        m_arrows << arrow;

        // Takes the field's whole frame and is added last, so a tap on the text or the arrow
        // reaches it.
        auto *button = new Button(frame);
        button->setTag(tag);
        button->setAccessibleName(QString::fromUtf8(formCaptions[tag]));
        button->setAction([this, button] { btnClick(button); });
        view()->addSubview(button);
        m_choiceButtons << button;
    }
    // A lottery that is neither of the two named games, such as the default 0, shows 全部.
    const Lottery preset = lotteryOf(m_lotteryID);
    gameTypeField()->setText(preset == Lottery::Canada    ? gameArr()[2]
                             : preset == Lottery::Beijing ? gameArr()[1]
                                                          : gameArr()[0]);
    recordField()->setText(recordArr()[0]);

    // The loop has already moved y one gap past the last row, so the button stands 40 below the
    // last field.
    m_confirmBtn = new Button(QRectF(20, y + formRowGap, Screen::width() - 40, 44));
    m_confirmBtn->setTitle(QStringLiteral("确定"));
    m_confirmBtn->setTitleColor(Color::white());
    m_confirmBtn->setBackgroundColor(Color::rgb(59, 133, 255));
    m_confirmBtn->setCornerRadius(6);
    m_confirmBtn->setAction([this] { confirmBtnClick(m_confirmBtn); });
    view()->addSubview(m_confirmBtn);

    // Both days start as today, so a form confirmed untouched asks for today's records.
    const QString today = todayInGmt8().toString(formatter);
    startTimeField()->setText(today);
    endTimeField()->setText(today);
}

void recordVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void recordVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void recordVC::textFieldLeftInterVal(TextField *field) { field->lineEdit()->setTextMargins(16, 0, 0, 0); }

// Opens the panel that belongs to the button's tag. A day field is set back to today before its
// panel opens, because the picker starts at today and reports only changes: otherwise the field
// could keep an older day while the picker shows today.
void recordVC::btnClick(Button *button)
{
    const int tag = button->tag();
    if (tag >= 0 && tag < m_arrows.size())
        m_arrows[tag]->setImageNamed(arrowOpen);
    switch (tag) {
    case 0:
        createType(button, 110);
        break;
    case 1:
        createType(button, 37);
        break;
    case 2:
        startTimeField()->setText(todayInGmt8().toString(formatter));
        createTime(button);
        break;
    // Tag 3, the last day.
    default:
        endTimeField()->setText(todayInGmt8().toString(formatter));
        createTime(button);
        break;
    }
}

// Gives a new panel its cover and discards the one before, so that m_bgView refers to a single
// open panel. Being a QPointer, it turns null by itself if the cover is destroyed elsewhere.
View *recordVC::makeCover()
{
    if (m_bgView)
        m_bgView->deleteLater();
    m_bgView = DropDownList::makeCover(view(), [this] { singleGestClick(); });
    return m_bgView;
}

// Opens a list just under the button, starting 36 below its top and so overlapping the 40 high
// field by 4. The button's tag is passed on to the table, where listOfTable and didSelectRow use
// it to tell the two lists apart.
View *recordVC::createType(Button *button, qreal height)
{
    View *cover = makeCover();
    const QRectF at = button->frame();
    View *panel = DropDownList::makePanel(cover, QRectF(at.x() + 15, at.y() + 36, at.width() - 40, height));
    TableView *table = DropDownList::makeList(panel, QRectF(0, 0, panel->bounds().width(), height - 8));
    table->setTag(button->tag());
    table->setDataSource(this);
    table->setDelegate(this);
    return panel;
}

// Opens a date panel that offers 1 January 2015 up to today in GMT+8, so a future day cannot be
// picked. The tag copied from the button tells dateChanged which field to write.
View *recordVC::createTime(Button *button)
{
    View *cover = makeCover();
    const QRectF at = button->frame();
    View *panel = DropDownList::makePanel(cover, QRectF(at.x() - 30, at.y() + 36, at.width() + 30, 100));
    m_datePicker = new DatePicker(panel->bounds());
    m_datePicker->setTextColor(Color::white());
    m_datePicker->setLocale(QLocale(QStringLiteral("zh_CN")));
    m_datePicker->setMinimumDate(QDate(2015, 1, 1));
    m_datePicker->setMaximumDate(todayInGmt8());
    m_datePicker->setDate(todayInGmt8());
    m_datePicker->setTag(button->tag());
    // The action captures this very picker rather than the member, which a later panel points at
    // another one.
    DatePicker *picker = m_datePicker;
    m_datePicker->setAction([this, picker] { dateChanged(picker); }, Control::Event::ValueChanged);
    panel->addSubview(m_datePicker);
    return panel;
}

// Writes the field at each change of the picker; there is no separate confirmation, and closing
// the panel keeps the last day shown.
void recordVC::dateChanged(DatePicker *picker)
{
    TextField *field = picker->tag() == 2 ? startTimeField() : endTimeField();
    field->setText(picker->date().toString(formatter));
}

// Closes whatever is open and turns all the arrows back; with nothing open it does no harm. The
// cover leaves the screen at once but is deleted later, because this can be called from the
// cover's own tap handler, which must still be able to return.
void recordVC::viewRemove()
{
    for (ImageView *arrow : m_arrows)
        arrow->setImageNamed(arrowClosed);
    if (m_bgView) {
        m_bgView->removeFromSuperview();
        m_bgView->deleteLater();
    }
    m_bgView = nullptr;
}

const QStringList &recordVC::listOfTable(const TableView &table) const
{
    return table.tag() == 0 ? gameArr() : recordArr();
}

int recordVC::numberOfRows(TableView &table, int) { return int(listOfTable(table).size()); }

TableViewCell *recordVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast relies on this identifier being registered for recordCell objects.
    auto *cell = static_cast<recordCell *>(table.dequeueReusableCell(QStringLiteral("recordCell")));
    cell->titleLab()->setText(listOfTable(table).at(indexPath.row));
    return cell;
}

void recordVC::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    TextField *field = table.tag() == 0 ? gameTypeField() : recordField();
    // Written before viewRemove, which takes down the panel that the table belongs to.
    field->setText(listOfTable(table).at(indexPath.row));
    viewRemove();
}

// Refuses a first day after the last one and otherwise opens the records. Equal days pass and ask
// for that one day.
void recordVC::confirmBtnClick(Button *button)
{
    button->setEnabled(false);
    const QDate first = QDate::fromString(startTimeField()->text(), formatter);
    const QDate last = QDate::fromString(endTimeField()->text(), formatter);
    if (first > last) {
        // The alert can outlast the form, so the button is held weakly and enabled again only if
        // it still exists.
        QPointer<Button> again = button;
        CustomAlertView::sharedAlert()->alertViewWithTitle(
            QStringLiteral("提示"), QStringLiteral("开始时间超过了结束时间"), [again](const QString &) {
                if (again)
                    again->setEnabled(true);
            });
        return;
    }
    // Enabled before the push, so the form can be used again when the member comes back.
    button->setEnabled(true);
    auto *records = new recordResultVC;
    // Set before the push, since recordResultVC opens its query when its view loads.
    records->setLottreyID(lotteryOfGame(gameTypeField()->text()));
    records->setStartTime(startTimeField()->text());
    records->setEndTime(endTimeField()->text());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(records, true);
    else
        records->deleteLater();
}
