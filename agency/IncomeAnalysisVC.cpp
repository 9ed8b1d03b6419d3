/*
 * Lists an agent's income periods in a paged table under a year picker. Loading the view builds
 * the controls from top to bottom and asks for the first page; every reply ends in answered(),
 * which redraws the table, the hint and the footer from m_list. Pull-ups ask m_list for more,
 * while a picker choice empties it and asks page 1 again. The rows and the hint belong to m_list,
 * so the table has to be reloaded after each change to it.
 */
#include "agency/IncomeAnalysisVC.h"

#include "agency/AgencyPickers.h"
#include "agency/BackOfficeListParts.h"
#include "agency/IncomeCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/ZPickView.h"

#include <QPointer>

namespace {

constexpr qreal incomeFilterHeight = 36;
constexpr qreal incomeHeadingHeight = 32;
const char *const incomeHeadings[] = {"收益期", "返利", "盈亏"};

}  // namespace

IncomeAnalysisVC::IncomeAnalysisVC(QObject *parent) : FatherViewController(parent)
{
    // Connected before viewDidLoad() sends the first request, so that its reply finds a listener.
    connect(&m_list, &PagedList::answered, this, &IncomeAnalysisVC::answered);
}

void IncomeAnalysisVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_shouyifenxi_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    // The same 0.3 share that IncomeCell gives its first column; change both together or the
    // headings no longer stand over their values.
    m_labLine = Screen::width() * 0.3;
    m_topLine = Screen::isTallScreen() ? 99 : 75;
    m_bottomLine = Screen::isTallScreen() ? 24 : 2;
    m_dateStr = AgencyPickers::currentYear();

    const BackOfficeListParts::PickerFilter yearFilter = BackOfficeListParts::addPickerFilter(
        view(), QRectF(Screen::width() / 4, m_topLine + 8, Screen::width() / 2, incomeFilterHeight),
        Screen::width() / 4 + 30, QStringLiteral("年份"));
    m_yearText = yearFilter.text;
    m_yearIma = yearFilter.arrow;
    m_yearBut = yearFilter.button;
    m_yearText->setText(QStringLiteral("%1 年").arg(m_dateStr));

    // Each band starts where the one above ends: on a tall screen the headings start at 99 + 8 +
    // 36 + 8 = 151 and the list at 151 + 32 = 183.
    const qreal headingTop = m_topLine + 8 + incomeFilterHeight + 8;
    BackOfficeListParts::addHeading(view(), QRectF(0, headingTop, m_labLine, incomeHeadingHeight),
                                    QStringLiteral("日期"));
    // On a screen 390 wide the dates take 117 and the three value columns 91 each.
    const qreal rest = (Screen::width() - m_labLine) / 3;
    for (int column = 0; column < 3; ++column)
        BackOfficeListParts::addHeading(view(),
                                        QRectF(m_labLine + column * rest, headingTop, rest, incomeHeadingHeight),
                                        QString::fromUtf8(incomeHeadings[column]));
    const qreal listTop = headingTop + incomeHeadingHeight;
    m_tableV = BackOfficeListParts::addList(
        view(), QRectF(0, listTop, Screen::width(), Screen::height() - listTop - m_bottomLine), IncomeCell::rowHeight);
    m_tableV->registerCell(IncomeCell::identifier, [] { return new IncomeCell; });
    m_tableV->setDataSource(this);
    m_tableV->setDelegate(this);
    m_tishiLab = BackOfficeListParts::addHint(view(), m_tableV->frame());

    m_yearBut->setAction([this] { changeYearWithText(); });
    m_yearArr = AgencyPickers::yearRows(m_dateStr.toInt());

    readDataWithStr();
    // The footer keeps this callback, so it holds a guarded pointer and does nothing once the
    // screen has gone.
    const QPointer<IncomeAnalysisVC> screen = this;
    m_footer = new RefreshFooter(m_tableV, [screen] {
        // When loadMore() returns false the footer is closed here in its no-more-data state, which
        // the year picker's callback resets.
        if (screen && !screen->m_list.loadMore())
            screen->m_footer->endRefreshingWithNoMoreData();
    });
}

void IncomeAnalysisVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void IncomeAnalysisVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void IncomeAnalysisVC::changeYearWithText()
{
    ZPickView *picker = ZPickView::sharedZPick();
    // The picker is one shared object that other screens fill too, so its rows are set before each
    // showing.
    picker->setPickdataArr(m_yearArr);
    const QPointer<IncomeAnalysisVC> screen = this;
    picker->showZPickWith(nullptr, [screen](const QString &text) {
        if (!screen)
            return;
        // An empty choice falls back to the current year taken at load, shown as "2017 年" for
        // "2017".
        screen->m_yearText->setText(text.isEmpty() ? QStringLiteral("%1 年").arg(screen->m_dateStr) : text);
        // The list is emptied first and the table reloaded straight after, so the table does not
        // go on counting rows that m_list no longer holds.
        screen->m_list.startAfresh();
        screen->m_tableV->reloadData();
        screen->m_tishiLab->setText(screen->m_list.hint());
        screen->m_tishiLab->setHidden(false);
        screen->m_footer->resetNoMoreData();
        screen->readDataWithStr();
    });
}

void IncomeAnalysisVC::readDataWithStr() { m_list.requestPage(); }

void IncomeAnalysisVC::answered()
{
    m_tableV->reloadData();
    m_tishiLab->setText(m_list.hint());
    m_tishiLab->setHidden(m_list.hint().isEmpty());
    m_footer->endRefreshing();
}

int IncomeAnalysisVC::numberOfRows(TableView &, int) { return int(m_list.dataArr().size()); }

TableViewCell *IncomeAnalysisVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<IncomeCell *>(table.dequeueReusableCell(IncomeCell::identifier));
    // The row is a valid index because numberOfRows() counts the same list.
    cell->setValueWithModel(m_list.dataArr().at(indexPath.row));
    return cell;
}
