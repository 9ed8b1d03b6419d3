/*
 * Shows the bet records held by a BetRecordList in a table, with a status text over it. The opener
 * sets the lottery and the days, viewDidLoad builds the views and opens the list, and each
 * answered signal then brings table, text and refresh controls up to date. The screen keeps no
 * copy of the records: the table's questions are answered from dataArr().
 */
#include "betting/recordResultVC.h"

#include "betting/recordResultCell.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"

recordResultVC::recordResultVC(QObject *parent) : FatherViewController(parent)
{
    // Connected here, before viewDidLoad opens the list, so that the first answer is not missed.
    connect(&m_records, &BetRecordList::answered, this, &recordResultVC::answered);
}

void recordResultVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = navigationViewHeight();
    m_tableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top));
    m_tableView->setBackgroundColor(Color::clear());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAllowsSelection(false);
    m_tableView->registerCell(QStringLiteral("recordResultCell"), [] { return new recordResultCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    m_smgLabel = new Label(QRectF(0, top + 120, Screen::width(), 30));
    m_smgLabel->setFont(Font::system(15));
    m_smgLabel->setTextColor(Color::rgb(137, 137, 137));
    m_smgLabel->setTextAlignment(Qt::AlignHCenter);
    m_smgLabel->setUserInteractionEnabled(false);
    view()->addSubview(m_smgLabel);

    // Read before open(), so the title follows the start day as the opener left it.
    setNavTitleImg(m_records.startTime().isEmpty() ? QStringLiteral("img_touzhujilu_zi")
                                                   : QStringLiteral("jiluchaxun-zi"));
    m_records.open();
    // Shows the list's status while the first answer is awaited; later changes go through
    // answered().
    m_smgLabel->setText(m_records.statusText());

    m_header = new RefreshHeader(m_tableView, [this] { m_records.refresh(); });
    // When loadMore() returns false the footer is ended here as having no more data; otherwise
    // answered() ends it.
    m_footer = new RefreshFooter(m_tableView, [this] {
        if (!m_records.loadMore())
            m_footer->endRefreshingWithNoMoreData();
    });
}

void recordResultVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void recordResultVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

int recordResultVC::numberOfRows(TableView &, int) { return int(m_records.dataArr().size()); }

qreal recordResultVC::heightForRow(TableView &, const IndexPath &) { return recordResultCell::rowHeight; }

TableViewCell *recordResultVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registers this identifier with a maker of
    // recordResultCell.
    auto *cell = static_cast<recordResultCell *>(table.dequeueReusableCell(QStringLiteral("recordResultCell")));
    cell->setValueWithModel(m_records.dataArr().at(indexPath.row));
    return cell;
}

// One signal serves the first load, the refresh and the next page, so both controls are ended
// whichever of them was pulled. Both are used without a null test, so an answer must come after
// viewDidLoad has made them.
void recordResultVC::answered()
{
    m_tableView->reloadData();
    m_smgLabel->setText(m_records.statusText());
    m_smgLabel->setHidden(m_records.statusText().isEmpty());
    m_header->endRefreshing();
    m_footer->endRefreshing();
}
