/*
 * Shows the muted members and releases one on request. The rows live in m_list, whose asking
 * signal raises the loading veil and whose answered signal leads to answered(), where the waiting
 * signs are cleared and the table reloads. A release takes its own path: the tapped button is
 * traced back to a row, httpManger sends the request, and a reply with flag 1 takes the member out
 * of m_list and then out of the table. That order matters, because the table reads its row count
 * straight from m_list.
 */
#include "chatroom/menu/JinYanListVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "chatroom/menu/JinYanCell.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/LoadVeil.h"

#include <QJsonObject>

namespace {

void showJinYanLoading()
{
    LoadVeil::instance()->setGifWithImageName(QStringLiteral("load.gif"));
    LoadVeil::instance()->show();
}

}  // namespace

JinYanListVC::JinYanListVC(QObject *parent) : FatherViewController(parent), httpManger(new AFHttpRequestManager(this))
{
    // Connected here, before viewDidLoad sends the first request, so its signals already have
    // receivers.
    connect(&m_list, &JinYanList::asking, this, showJinYanLoading);
    connect(&m_list, &JinYanList::answered, this, &JinYanListVC::answered);
}

void JinYanListVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavTitleImg(QStringLiteral("img_jiechujinyan_zi"));

    noDataLab = new Label(QRectF((Screen::width() - 150) / 2, (Screen::height() - 30) / 2, 150, 30));
    noDataLab->setFont(Font::system(20));
    noDataLab->setTextColor(Color::rgb(183, 183, 183));
    noDataLab->setTextAlignment(Qt::AlignCenter);
    noDataLab->setText(QStringLiteral("暂无被禁用户"));
    noDataLab->setHidden(true);
    view()->addSubview(noDataLab);

    // Under the navigation view (82 points, 88 on the tall screen), which would cover a table at 64.
    const qreal top = navigationViewHeight();
    listTableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top));
    // The table is added after noDataLab and lies over it, so it has to be clear for the label to
    // show through.
    listTableView->setBackgroundColor(Color::clear());
    listTableView->setTableFooterView(new View);
    listTableView->setRowHeight(JinYanCell::rowHeight);
    listTableView->setAllowsSelection(false);
    listTableView->registerCell(JinYanCell::identifier(), [] { return new JinYanCell; });
    listTableView->setDataSource(this);
    listTableView->setDelegate(this);
    view()->addSubview(listTableView);

    // The reply has to arrive after the header and footer below are made, since answered() uses
    // both without a check.
    requestJinYanListData();
    m_header = new RefreshHeader(listTableView, [this] { m_list.refresh(); });
    m_footer = new RefreshFooter(listTableView, [this] {
        // When loadMore returns false the footer is ended at once in its no-more-data state;
        // otherwise it stays busy until answered() ends it.
        if (!m_list.loadMore())
            m_footer->endRefreshingWithNoMoreData();
    });
}

void JinYanListVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void JinYanListVC::requestJinYanListData() { m_list.requestJinYanListData(); }

// The veil, header and footer are stopped before the reply is judged, so a refused reply doesn't
// leave them running. It does leave the old rows and the label as they were.
void JinYanListVC::answered()
{
    LoadVeil::instance()->dismiss();
    m_header->endRefreshing();
    m_footer->endRefreshing();
    if (!m_list.lastReplyAccepted())
        return;
    listTableView->reloadData();
    noDataLab->setHidden(!m_list.dataArr().isEmpty());
}

int JinYanListVC::numberOfRows(TableView &, int) { return int(m_list.dataArr().size()); }

TableViewCell *JinYanListVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds because the factory registered under this identifier makes a JinYanCell.
    auto *cell = static_cast<JinYanCell *>(table.dequeueReusableCell(JinYanCell::identifier()));
    cell->setModel(m_list.dataArr().at(indexPath.row));
    Button *button = cell->jieChuBtn;
    // Set anew on each call, as the cell may be a reused one. It captures the button rather than
    // the row number, which goes stale once a row above is deleted.
    button->setAction([this, button] { jieChuBtnClick(button); });
    return cell;
}

TableViewCell *JinYanListVC::findMyCellwithSubView(View *subview)
{
    // The search starts at the view itself, so a cell passed in is returned as it is.
    for (View *view = subview; view; view = view->superview())
        if (auto *cell = qobject_cast<TableViewCell *>(view))
            return cell;
    return nullptr;
}

void JinYanListVC::jieChuBtnClick(Button *button)
{
    const TableViewCell *cell = findMyCellwithSubView(button);
    const std::optional<IndexPath> indexPath = cell ? listTableView->indexPathForCell(cell) : std::nullopt;
    // Covers a button outside a cell, a cell the table no longer places, and a row past the end of
    // the data.
    if (!indexPath || indexPath->row >= m_list.dataArr().size())
        return;
    requestJieChuJinYanData(m_list.dataArr().at(indexPath->row));
}

void JinYanListVC::requestJieChuJinYanData(const JinYanModel &model)
{
    showJinYanLoading();
    // One arg() call with three values fills the markers in a single pass, so percent signs inside
    // the encoded IDs aren't taken for markers.
    const QString url = QStringLiteral("%1/api/room/SetRoomNoWord?memberid=%2&banMemberid=%3&state=2")
                            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
                                 FormEncoding::encodedText(model.memberid));
    // Copied because the model refers to an element of m_list, which may change or go before the
    // reply comes.
    const QString memberid = model.memberid;
    httpManger->httpGetOnce(
        url, {}, this,
        [this, memberid](const QJsonValue &reply) {
            LoadVeil::instance()->dismiss();
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return;
            Common::showLoginXmppSuccView(envelope.value(QStringLiteral("msg")).toString());
            // The member's row now: other releases or a refresh may have moved it.
            const int row = m_list.removeMember(memberid);
            // A negative row means the member has already left the list, so there is no table row
            // to delete.
            if (row >= 0)
                listTableView->deleteRows({IndexPath{0, row}}, TableView::RowAnimation::Left);
        },
        [](const QString &) { LoadVeil::instance()->dismiss(); });
}
