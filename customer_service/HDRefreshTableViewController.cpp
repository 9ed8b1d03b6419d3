/*
 * Builds a full-width table under the top bar and acts as its data source and delegate, with an
 * empty table as the default for subclasses to override. A pull on the optional header runs
 * doRefresh, which calls the subclass hook and ends the header on a timer, whether or not content
 * has come. The header is built on the table, so viewDidLoad must run before it is switched on.
 */
#include "customer_service/HDRefreshTableViewController.h"

#include "customer_service/SCFreshView.h"
#include "platform/core/Dispatch.h"
#include "platform/views/Screen.h"
#include "platform/views/TableViewCell.h"

namespace {

constexpr qreal kDefaultRowHeight = 50;

}  // namespace

HDRefreshTableViewController::HDRefreshTableViewController(QObject *parent) : FatherViewController(parent) {}

void HDRefreshTableViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    const qreal top = Screen::isTallScreen() ? 88 : 64;
    // The height gives up what the top offset takes, so the table ends at the view's bottom edge:
    // a tall screen's view of 812 leaves 812 - 88 = 724.
    m_tableView = new TableView(QRectF(0, top, view()->bounds().width(), view()->bounds().height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(defaultFooterView());
    m_tableView->setBackgroundColor(Qt::transparent);
    view()->addSubview(m_tableView);
}

View *HDRefreshTableViewController::defaultFooterView()
{
    // Made on first use; later calls return the same view.
    if (!m_defaultFooterView)
        m_defaultFooterView = new View;
    return m_defaultFooterView;
}

SCFreshView *HDRefreshTableViewController::heard() const { return m_heard; }

void HDRefreshTableViewController::setShowRefreshHeader(bool show)
{
    if (show == m_showRefreshHeader)
        return;
    m_showRefreshHeader = show;
    if (!show)
        return;
    auto *header = new SCFreshView(m_tableView);
    header->valueChanged = [this] { doRefresh(); };
    m_heard = header;
}

void HDRefreshTableViewController::doRefresh()
{
    tableViewDidTriggerHeaderRefresh();
    dispatch::mainAfter(refreshShowMs, this, [this] {
        // The header may be gone when the timer fires; the QPointer is null then.
        if (m_heard)
            m_heard->endRefresh();
    });
}

void HDRefreshTableViewController::tableViewDidFinishTriggerHeader(bool, bool reload)
{
    dispatch::mainAsync(this, [this, reload] {
        if (reload)
            m_tableView->reloadData();
    });
}

int HDRefreshTableViewController::numberOfRows(TableView &, int) { return 0; }

TableViewCell *HDRefreshTableViewController::cellForRow(TableView &table, const IndexPath &)
{
    const QString identifier = QStringLiteral("UITableViewCell");
    if (TableViewCell *cell = table.dequeueReusableCell(identifier))
        return cell;
    return new TableViewCell(identifier);
}

qreal HDRefreshTableViewController::heightForRow(TableView &, const IndexPath &) { return kDefaultRowHeight; }
