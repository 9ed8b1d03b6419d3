/*
 * Lists the member's offline transfers page by page. The base class asks for the first page at the
 * end of its viewDidLoad(); each request raises the veil through the asking signal, and each
 * answer comes back through answered(), which clears the indicators before it touches the table.
 * The row callbacks read the paged records directly and pick one of two cell types by payment id.
 */
#include "wallet/RechargeRecordVC.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/LoadVeil.h"
#include "wallet/BankRecordCell.h"
#include "wallet/WeiRecordCell.h"

RechargeRecordVC::RechargeRecordVC(QObject *parent)
    : RecordListVC(QStringLiteral("img_chakanjilu_zi"), parent),
      m_records(RecordPages<RechargeRecordModel>::FlagTest::Integer, [](int page) {
          // All places are filled in one arg() call, so a percent sign in the encoded member id is
          // not taken for a place marker.
          return QStringLiteral("%1/api/user/GetTransRecordList?status=-1&paymentid=-1&memberid=%2&page=%3&pagesize=10")
              .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
                   QString::number(page));
      })
{
    // Connected in the constructor because the base viewDidLoad() already asks for page 1.
    connect(&m_records, &PagedList::asking, this, [this] {
        if (!m_veil)
            m_veil = LoadVeil::showForRequest(this);
    });
}

void RechargeRecordVC::viewDidLoad()
{
    // Must run first: it creates the table and the label used below. It also starts the first
    // request, whose answer needs refreshHeader to be set by then.
    RecordListVC::viewDidLoad();
    titleImg()->setFrame(QRectF((Screen::width() - 108) / 2, Screen::isTallScreen() ? 54 : 30, 108, 24));
    wushujuLab->setText(QStringLiteral("暂无记录"));
    recordTable()->registerCell(BankRecordCell::reuseIdentifier, [] { return new BankRecordCell; });
    recordTable()->registerCell(WeiRecordCell::reuseIdentifier, [] { return new WeiRecordCell; });
    refreshHeader = new RefreshHeader(recordTable(), [this] { m_records.refresh(); });
}

QRectF RechargeRecordVC::tableFrame() const
{
    return QRectF(0, Screen::isTallScreen() ? 89 : 65, Screen::width(), Screen::height() - 66);
}

void RechargeRecordVC::answered()
{
    if (m_veil)
        m_veil->dismissAndDelete();
    // Cleared at once so that the next request makes a veil of its own.
    m_veil = nullptr;
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    // The indicators have stopped by now; the rows and the empty label stay as they were.
    if (m_records.answer() == RecordPages<RechargeRecordModel>::Answer::Nothing)
        return;
    recordTable()->reloadData();
    wushujuLab->setHidden(!dataArray().isEmpty());
}

int RechargeRecordVC::numberOfRows(TableView &, int) { return int(dataArray().size()); }

qreal RechargeRecordVC::heightForRow(TableView &, const IndexPath &indexPath)
{
    // Must choose by the same test as cellForRow(), or a cell gets the other type's height.
    return dataArray().at(indexPath.row).isBankTransfer() ? BankRecordCell::rowHeight : WeiRecordCell::rowHeight;
}

TableViewCell *RechargeRecordVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    const RechargeRecordModel &record = dataArray().at(indexPath.row);
    if (record.isBankTransfer()) {
        auto *cell = static_cast<BankRecordCell *>(table.dequeueReusableCell(BankRecordCell::reuseIdentifier));
        cell->shouBank->setText(record.sys_bank_name());
        cell->shouUser->setText(record.sy_real_name());
        cell->shouBankAdd->setText(record.address());
        cell->shoubankUser->setText(record.sys_bank_card());
        cell->cunUser->setText(record.real_name());
        cell->cunAcc->setText(record.bank_card());
        cell->cunJine->setText(QStringLiteral("%1 元").arg(record.amount()));
        cell->cunTime->setText(record.add_time());
        // The way of payment comes from the cell's own cunWayLab, not from the record.
        cell->cunFangshi->setText(cell->cunWayLab->text());
        cell->setStatus(record.status());
        return cell;
    }
    auto *cell = static_cast<WeiRecordCell *>(table.dequeueReusableCell(WeiRecordCell::reuseIdentifier));
    const int payment = record.payment_id().toInt();
    // Set for every record, since a reused cell still carries the heading of its last row.
    cell->TypeLab->setText(payment == 2   ? QStringLiteral("支付宝")
                           : payment == 3 ? QStringLiteral("微信")
                                          : WeiRecordCell::walletHeading);
    // The pairing differs from the bank cell: here the names go to shouAcc and cunAcc, the account
    // numbers to shouUser and cunUser.
    cell->shouAcc->setText(record.sy_real_name());
    cell->shouUser->setText(record.sys_bank_card());
    cell->cunAcc->setText(record.real_name());
    cell->cunUser->setText(record.bank_card());
    cell->cunJine->setText(QStringLiteral("%1 元").arg(record.amount()));
    cell->cunTime->setText(record.add_time());
    cell->setStatus(record.status());
    return cell;
}
