/*
 * Supplies the record list with online recharges. m_records holds the address builder and the rows
 * received; the base class gets it through pagedList(), and the row methods read it through
 * dataArr(). answered() passes the outcome, the page text and the empty-list text on to
 * showPagesAnswer().
 */
#include "wallet/RechLog.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Color.h"
#include "platform/views/NavigationController.h"
#include "wallet/RechCell.h"

const QColor RechLog::separatorColour = Color::rgb(50, 1, 1);

RechLog::RechLog(QObject *parent)
    : RecordListVC(QStringLiteral("img_chongzhijilu_zi"), parent),
      m_records(RecordPages<ChongzhiModel>::FlagTest::Text, [](int page) {
          // Server address and guid are looked up on each call, not kept from construction. The
          // guid is encoded because it becomes part of a query.
          return QStringLiteral("%1/Api/User/GetReChargeResultList?guid=%2&pagesize=10&page=%3&status=-1")
              .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->guid()),
                   QString::number(page));
      })
{
}

void RechLog::viewDidLoad()
{
    RecordListVC::viewDidLoad();
    logTableV()->setRowHeight(RechCell::rowHeight);
    logTableV()->registerCell(RechCell::reuseIdentifier, [] { return new RechCell; });
}

void RechLog::leftMenuBtnClick()
{
    // The flag must be set before the back button is used; without it only this one screen is
    // popped.
    NavigationController *navigation = navigationController();
    if (navigation && isChatRechargeTV)
        navigation->popToRootViewController(true);
    else if (navigation)
        navigation->popViewController(true);
}

void RechLog::answered()
{
    showPagesAnswer(m_records.answer() == RecordPages<ChongzhiModel>::Answer::Accepted, m_records.pagesText(),
                    QStringLiteral("暂无充值记录"));
}

int RechLog::numberOfRows(TableView &, int) { return int(dataArr().size()); }

TableViewCell *RechLog::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast relies on viewDidLoad() having registered this identifier with a maker of RechCell
    // objects.
    auto *cell = static_cast<RechCell *>(table.dequeueReusableCell(RechCell::reuseIdentifier));
    cell->setvalueWithModel(dataArr().at(indexPath.row));
    for (View *line : {cell->oneV, cell->Tv, cell->Sv})
        line->setBackgroundColor(separatorColour);
    return cell;
}
