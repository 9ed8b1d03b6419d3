/*
 * Lists the users an agent brought in, filtered by a year picker and a month picker. Loading the
 * view sets both filters, builds the controls and asks for page 1. A picker choice changes its
 * filter and goes through freshLoad(), and a pull-up raises the page; both then reach the server
 * by readDataWithUrl(). Replies end in answered(), which brings the table, hint, picture and
 * footer in line with m_list.
 */
#include "agency/LowerUserVC.h"

#include "agency/AgencyPickers.h"
#include "agency/BackOfficeListParts.h"
#include "agency/LowerUserCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/ZPickView.h"

#include <QPointer>

namespace {

constexpr qreal lowerFilterHeight = 36;
constexpr qreal lowerHeadingHeight = 32;

}  // namespace

LowerUserVC::LowerUserVC(QObject *parent) : FatherViewController(parent)
{
    connect(&m_list, &PagedList::answered, this, &LowerUserVC::answered);
}

void LowerUserVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // The same 0.4 share that LowerUserCell uses for its name column, so the headings stand over
    // their values.
    m_widthline = Screen::width() * 0.4;
    m_imageline = Screen::width() * 0.13;
    m_topLine = Screen::isTallScreen() ? 102 : 78;
    // This is the picker's wording for all months; readDataWithUrl() turns it into the "0" that
    // the server is sent.
    m_list.setMonth(QStringLiteral("全部"));
    m_dateStr = AgencyPickers::currentYear();
    m_list.setYear(m_dateStr);
    setNavTitleImg(QStringLiteral("img_chakanxiaxianyonghu_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));

    // On a 400 wide screen the year box runs from 10 to 195 and the month box from 205 to 390,
    // leaving gaps of 10.
    const qreal half = Screen::width() / 2;
    const BackOfficeListParts::PickerFilter yearFilter = BackOfficeListParts::addPickerFilter(
        view(), QRectF(10, m_topLine + 6, half - 15, lowerFilterHeight), m_imageline + 40, QStringLiteral("年份"));
    const BackOfficeListParts::PickerFilter monthFilter =
        BackOfficeListParts::addPickerFilter(view(), QRectF(half + 5, m_topLine + 6, half - 15, lowerFilterHeight),
                                             m_imageline + 40, QStringLiteral("月份"));
    m_yearText = yearFilter.text;
    m_yearImag = yearFilter.arrow;
    m_yearBut = yearFilter.button;
    m_monthText = monthFilter.text;
    m_monthImag = monthFilter.arrow;
    m_monthBut = monthFilter.button;
    m_yearText->setText(QStringLiteral("%1 年").arg(m_dateStr));
    m_monthText->setText(QStringLiteral("全部"));

    // On a tall screen the headings start at 102 + 6 + 36 + 8 = 152 and the list at 152 + 32 =
    // 184.
    const qreal headingTop = m_topLine + 6 + lowerFilterHeight + 8;
    BackOfficeListParts::addHeading(view(), QRectF(0, headingTop, m_widthline, lowerHeadingHeight),
                                    QStringLiteral("用户"));
    BackOfficeListParts::addHeading(
        view(), QRectF(m_widthline, headingTop, Screen::width() - m_widthline, lowerHeadingHeight),
        QStringLiteral("亏损金额"));
    const qreal listTop = headingTop + lowerHeadingHeight;
    m_tableXia = BackOfficeListParts::addList(
        view(), QRectF(0, listTop, Screen::width(), Screen::height() - listTop), LowerUserCell::rowHeight);
    m_tableXia->registerCell(LowerUserCell::identifier, [] { return new LowerUserCell; });
    m_tableXia->setDataSource(this);
    m_tableXia->setDelegate(this);
    // Centred, so 155 from the left on a 400 wide screen; it stays hidden until an empty first
    // page is answered.
    m_tishiImag = new ImageView(QRectF((Screen::width() - 90) / 2, listTop + 30, 90, 90));
    m_tishiImag->setImageNamed(QStringLiteral("img_xiaxian_wushuju"));
    m_tishiImag->setHidden(true);
    view()->addSubview(m_tishiImag);
    m_tishiLab = BackOfficeListParts::addHint(view(), m_tableXia->frame());

    m_yearBut->setAction([this] { changeYearWithText(); });
    m_monthBut->setAction([this] { changeMonthWithText(); });
    m_monthArr = AgencyPickers::monthRows();
    m_yearArr = AgencyPickers::yearRows(m_dateStr.toInt());

    m_list.setPage(1);
    readDataWithUrl();
    // The footer keeps this callback, so a guarded pointer stops it from touching a screen that
    // has gone.
    const QPointer<LowerUserVC> screen = this;
    m_footer = new RefreshFooter(m_tableXia, [screen] {
        if (!screen)
            return;
        // The page is raised before asking and whatever the last reply held, so pull-ups go on
        // past the last page.
        screen->m_list.setPage(screen->m_list.page() + 1);
        screen->readDataWithUrl();
    });
}

void LowerUserVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void LowerUserVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void LowerUserVC::changeYearWithText()
{
    ZPickView *picker = ZPickView::sharedZPick();
    // The shared picker may still hold another list, such as the months, so its rows are set
    // before each showing.
    picker->setPickdataArr(m_yearArr);
    const QPointer<LowerUserVC> screen = this;
    picker->showZPickWith(nullptr, [screen](const QString &text) {
        if (!screen)
            return;
        if (text.isEmpty()) {
            // An empty choice means the current year, in the label and in the request alike.
            screen->m_yearText->setText(QStringLiteral("%1 年").arg(screen->m_dateStr));
            screen->m_list.setYear(screen->m_dateStr);
        } else {
            screen->m_yearText->setText(text);
            // The label keeps the full text while the request takes the first four characters:
            // "2017 年" is sent as "2017".
            screen->m_list.setYear(text.left(4));
        }
        screen->freshLoad();
    });
}

void LowerUserVC::changeMonthWithText()
{
    ZPickView *picker = ZPickView::sharedZPick();
    picker->setPickdataArr(m_monthArr);
    const QPointer<LowerUserVC> screen = this;
    picker->showZPickWith(nullptr, [screen](const QString &text) {
        if (!screen)
            return;
        const QString shown = text.isEmpty() ? QStringLiteral("全部") : text;
        screen->m_monthText->setText(shown);
        // The cut to two characters leaves "全部" whole, so readDataWithUrl() still recognises it.
        screen->m_list.setMonth(shown.left(2));
        screen->freshLoad();
    });
}

void LowerUserVC::freshLoad()
{
    // The filter must be set by now. The list is emptied before the table reloads, so old rows
    // leave the screen at once, and the fetching hint stays up until the reply.
    m_list.startAfresh();
    m_tableXia->reloadData();
    m_tishiLab->setText(m_list.hint());
    m_tishiLab->setHidden(false);
    readDataWithUrl();
}

void LowerUserVC::readDataWithUrl()
{
    // The "0" is stored back in the list, so later pull-ups find the month already converted.
    if (m_list.month() == QLatin1String("全部"))
        m_list.setMonth(QStringLiteral("0"));
    m_tishiImag->setHidden(true);
    m_list.requestPage();
}

void LowerUserVC::answered()
{
    m_tableXia->reloadData();
    m_tishiLab->setText(m_list.hint());
    // An empty hint means there are rows to show, so the label is hidden rather than left blank
    // over them.
    m_tishiLab->setHidden(m_list.hint().isEmpty());
    m_tishiImag->setHidden(!m_list.emptyPicture());
    // Done for first pages and pull-ups alike, as both end here.
    m_footer->endRefreshing();
}

int LowerUserVC::numberOfRows(TableView &, int) { return int(m_list.dataArr().size()); }

TableViewCell *LowerUserVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<LowerUserCell *>(table.dequeueReusableCell(LowerUserCell::identifier));
    // numberOfRows() counts this same list, so the row is a valid index as long as the table is
    // reloaded after each change.
    cell->setValueWithModel(m_list.dataArr().at(indexPath.row));
    return cell;
}
