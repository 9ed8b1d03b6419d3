/*
 * Shows the member's balance changes as a paged list. m_records asks for the pages and keeps the
 * records, and the table reads its rows straight from it through dataArr(). When a reply is in,
 * answered() stops the refresh indicators and either sets the hint or reloads the table.
 * fillCell() turns one record into the texts and colours of a row.
 */
#include "account/AccountViewController.h"

#include "account/AccountApi.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "ui/AccountTableViewCell.h"
#include "wallet/RecordRow.h"

namespace {

const QString accountReuseIdentifier = QStringLiteral("Account");
const QColor plainAmountColour = Color::rgb(51, 51, 51);
constexpr qreal accountRowHeight = 60;

}  // namespace

AccountViewController::AccountViewController(QObject *parent)
    : RecordListVC(QStringLiteral("img_zhangbanjilu_zi"), parent),
      m_records(RecordPages<AccountModel>::FlagTest::Text, [](int page) { return AccountApi::amountRecordList(page); })
{
}

void AccountViewController::viewDidLoad()
{
    // The order is the meaning: kind n is read from entry n - 1, so entries may not be sorted,
    // merged or removed. The last three are equal because kinds 14, 15 and 16 share one name.
    m_typeArr = {QStringLiteral("充值"),   QStringLiteral("投注"),     QStringLiteral("中奖"),
                 QStringLiteral("回水"),   QStringLiteral("赠送"),     QStringLiteral("提现"),
                 QStringLiteral("代理商返利"), QStringLiteral("提现驳回"), QStringLiteral("转账"),
                 QStringLiteral("扣款"),   QStringLiteral("撤单"),     QStringLiteral("介绍佣金"),
                 QStringLiteral("红包"),   QStringLiteral("其它"),     QStringLiteral("其它"),
                 QStringLiteral("其它")};
    RecordListVC::viewDidLoad();
    tableView()->setRowHeight(accountRowHeight);
    tableView()->registerCell(accountReuseIdentifier,
                              [] { return new AccountTableViewCell(accountReuseIdentifier); });
    tishiLab()->setHidden(false);
    refreshHeader = new RefreshHeader(tableView(), [this] { m_records.refresh(); });
}

void AccountViewController::answered()
{
    // Both indicators are stopped before the answer is looked at, so a refused or empty reply does
    // not leave one spinning.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    using Answer = RecordPages<AccountModel>::Answer;
    if (m_records.answer() == Answer::Refused) {
        tishiLab()->setText(QStringLiteral("获取失败"));
        return;
    }
    // Any answer other than refused or accepted leaves the hint and the table as they are.
    if (m_records.answer() != Answer::Accepted)
        return;
    if (m_records.lastCount() == 0) {
        tishiLab()->setText(QStringLiteral("暂无账变数据"));
        return;
    }
    tishiLab()->setHidden(true);
    tableView()->reloadData();
}

int AccountViewController::numberOfRows(TableView &, int) { return int(dataArr().size()); }

TableViewCell *AccountViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds only because the factory registered under this identifier makes
    // AccountTableViewCell objects; change both together.
    auto *cell = static_cast<AccountTableViewCell *>(table.dequeueReusableCell(accountReuseIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    fillCell(*cell, dataArr().at(indexPath.row));
    return cell;
}

void AccountViewController::fillCell(AccountTableViewCell &cell, const AccountModel &model) const
{
    cell.nianyueLab->setText(RecordRow::dayOf(model.add_time()));
    cell.timeLab->setText(RecordRow::timeOf(model.add_time()));
    // The amount is handled as text, so its digits are shown exactly as received. "-50.00" stays
    // as it is in grey, while "50.00" becomes "+50.00" in red; zero counts as positive.
    if (model.value().startsWith(QLatin1Char('-'))) {
        cell.jineLab->setText(model.value());
        cell.jineLab->setTextColor(plainAmountColour);
    } else {
        cell.jineLab->setText(QStringLiteral("+") + model.value());
        cell.jineLab->setTextColor(Color::rgb(217, 32, 48));
    }
    // A kind outside 1 to 16 has no name; the row shows the rest.
    bool known = false;
    // Text that is not a number leaves `known` false. "1" gives entry 0 and "16" entry 15, while
    // "0" and "17" fail the range check and give an empty name.
    const int kind = model.type().toInt(&known);
    cell.chongLab->setText(known && kind >= 1 && kind <= m_typeArr.size() ? m_typeArr.at(kind - 1) : QString());
    // Cells are reused, so each fill sets the visibility and colours again instead of relying on
    // the previous row.
    cell.chongLab->setHidden(false);
    cell.touzhuLab->setHidden(true);
    cell.qiLab->setHidden(true);
}
