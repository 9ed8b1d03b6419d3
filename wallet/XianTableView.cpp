/*
 * Lists one channel's receiving accounts and leads from a tapped row to the form for reporting a
 * transfer. viewDidLoad builds the table and asks for the first page; the footer asks for further
 * ones. Each reply comes back through answered(), which updates the hint or reloads the rows from
 * dataArr(). `payType` picks the address, the row height, the cell and the form, so it must be set
 * before the view loads and stay unchanged.
 */
#include "wallet/XianTableView.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "wallet/NavigationTitle.h"
#include "wallet/PayTypes.h"
#include "wallet/XianBankCell.h"
#include "wallet/XianWeiCell.h"
#include "wallet/XianxiaPayVC.h"
#include "wallet/XxyinlianVC.h"

// The address is built anew for each request, so it reads `payType` as set after construction. The
// values go into one arg() call on purpose: with chained calls, a "%20" in the encoded member id
// could be taken for a placeholder.
XianTableView::XianTableView(QObject *parent)
    : FatherViewController(parent),
      m_accounts(RecordPages<Accountmodel>::FlagTest::Text,
                 [this](int page) {
                     return QStringLiteral("%1/api/user/GetBankList?ctype=%2&memberid=%3&page=%4&pagesize=10")
                         .arg(GetIPUtil::getIP(), QString::number(payType),
                              FormEncoding::encodedText(UserManager::sharedUser()->memberid()), QString::number(page));
                 })
{
    connect(&m_accounts, &PagedList::answered, this, &XianTableView::answered);
}

void XianTableView::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = Screen::isTallScreen() ? 90 : 66;
    tableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top));
    tableView->setBackgroundColor(Color::clear());
    tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView->setTableFooterView(new View);
    // cellForRow casts the dequeued cell by its identifier, so each identifier must keep the cell
    // class registered here.
    tableView->registerCell(XianBankCell::reuseIdentifier, [] { return new XianBankCell; });
    tableView->registerCell(XianWeiCell::reuseIdentifier, [] { return new XianWeiCell; });
    // One height serves the whole table because a channel has a single kind; it must follow the
    // same test as cellForRow.
    tableView->setRowHeight(PayTypes::isBankKind(payType) ? XianBankCell::rowHeight : XianWeiCell::rowHeight);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    view()->addSubview(tableView);

    titleLabel = addNavigationTitle(navigationView(), QStringLiteral("%1支付").arg(PayTypes::channelName(payType)));

    tishiLab = new Label(QRectF(0, 150, Screen::width(), 25));
    tishiLab->setFont(Font::system(13));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setTextColor(Color::rgb(137, 137, 137));
    tishiLab->setText(QStringLiteral("正在获取..."));
    view()->addSubview(tishiLab);

    // answered() uses refreshFooter without a check, so no reply may be delivered before the
    // footer is made below.
    m_accounts.refresh();
    refreshFooter = new RefreshFooter(tableView, [this] {
        // When loadMore() refuses, no reply will follow to stop the footer, so it is ended here;
        // otherwise answered() ends it.
        if (!m_accounts.loadMore())
            refreshFooter->endRefreshingWithNoMoreData();
    });
}

void XianTableView::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void XianTableView::readDataWithUrl() { m_accounts.requestPage(); }

void XianTableView::answered()
{
    // The first page's reply arrives without the footer having been pulled, hence the test.
    if (refreshFooter->isRefreshing())
        refreshFooter->endRefreshing();
    switch (m_accounts.answer()) {
    case RecordPages<Accountmodel>::Answer::Nothing:
        tishiLab->setText(QStringLiteral("获取失败"));
        break;
    case RecordPages<Accountmodel>::Answer::Refused:
        tishiLab->setText(QStringLiteral("暂无数据"));
        break;
    case RecordPages<Accountmodel>::Answer::Accepted:
        // An accepted page without rows leaves the table as it is and changes only the hint.
        if (m_accounts.lastCount() == 0) {
            tishiLab->setText(QStringLiteral("暂无提供转账账号"));
        } else {
            // Once hidden it stays hidden: later texts go to the hidden label.
            tishiLab->setHidden(true);
            tableView->reloadData();
        }
        break;
    }
}

int XianTableView::numberOfRows(TableView &, int) { return int(dataArr().size()); }

TableViewCell *XianTableView::cellForRow(TableView &table, const IndexPath &indexPath)
{
    const Accountmodel &account = dataArr().at(indexPath.row);
    if (PayTypes::isBankKind(payType)) {
        auto *cell = static_cast<XianBankCell *>(table.dequeueReusableCell(XianBankCell::reuseIdentifier));
        cell->bankLab->setText(account.bankname());
        cell->bankinfo->setText(account.bankaddress());
        cell->userLab->setText(account.accountholder());
        cell->kahaoLab->setText(account.bankcardid());
        return cell;
    }
    auto *cell = static_cast<XianWeiCell *>(table.dequeueReusableCell(XianWeiCell::reuseIdentifier));
    cell->kahaoLab->setText(account.bankcardid());
    cell->userLab->setText(account.accountholder());
    return cell;
}

void XianTableView::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    table.deselectRow(indexPath, false);
    openForm(dataArr().at(indexPath.row));
}

void XianTableView::openForm(const Accountmodel &account)
{
    // A kind outside 1 to 7 has no form.
    NavigationController *navigation = navigationController();
    // Both conditions are tested before a form is made, so none is created that cannot be pushed.
    if (!PayTypes::isKnown(payType) || !navigation)
        return;
    // The two forms are unrelated pointer types to the conditional, so one is cast to the base
    // they share.
    TransferFormVC *form = PayTypes::isBankKind(payType) ? static_cast<TransferFormVC *>(new XxyinlianVC)
                                                          : new XianxiaPayVC;
    // The form reads these fields while its view loads, so they are filled in before the push.
    form->model = account;
    form->payType = payType;
    form->max = max;
    form->min = min;
    navigation->pushViewController(form, true);
}
