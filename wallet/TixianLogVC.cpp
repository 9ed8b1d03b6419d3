/*
 * Lists the member's withdrawals page by page. The base class reaches the records through
 * pagedList(), m_records builds the address of each page, and answered() passes its verdict and
 * page text on to the footer and the empty text.
 */
#include "wallet/TixianLogVC.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"
#include "wallet/TixianCell.h"

TixianLogVC::TixianLogVC(QObject *parent)
    : RecordListVC(QStringLiteral("img_txjl_zi"), parent),
      m_records(RecordPages<TixianModel>::FlagTest::Text, [](int page) {
          // Runs each time a page address is built, so the member id is read at that moment. The
          // pagesize=10 here has to agree with RecordPages::pageSize.
          return QStringLiteral("%1/api/user/GetrDrawRecordList?memberid=%2&page=%3&pagesize=10&Status=-1")
              .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
                   QString::number(page));
      })
{
}

void TixianLogVC::viewDidLoad()
{
    RecordListVC::viewDidLoad();
    logTable()->setRowHeight(TixianCell::rowHeight);
    logTable()->registerCell(TixianCell::reuseIdentifier, [] { return new TixianCell; });
}

void TixianLogVC::answered()
{
    showPagesAnswer(m_records.answer() == RecordPages<TixianModel>::Answer::Accepted, m_records.pagesText(),
                    QStringLiteral("暂无提现记录"));
}

int TixianLogVC::numberOfRows(TableView &, int) { return int(dataArr().size()); }

TableViewCell *TixianLogVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast relies on viewDidLoad having registered TixianCell under this identifier.
    auto *cell = static_cast<TixianCell *>(table.dequeueReusableCell(TixianCell::reuseIdentifier));
    cell->setvalueWithModel(dataArr().at(indexPath.row));
    return cell;
}
