/*
 * Supplies the address of each page of rebate records and merges its answer into the list. The
 * paging base holds the page number and parses the rows under "result"; applyPage() decides
 * whether they are kept and hands back a row count.
 */
#include "agency/RebateRecordList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

RebateRecordList::RebateRecordList(int level, QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<FanshuiModel>, parent), m_level(level)
{
}

QString RebateRecordList::pageUrl() const
{
    // The page size is written out in the address, so it has to change together with pageSize.
    return QStringLiteral("%1/api/user/GetrReturnWaterList?memberid=%2&page=%3&pagesize=10&ctype=%4")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()), QString::number(m_level));
}

std::optional<int> RebateRecordList::applyPage(const QJsonObject &envelope, QList<FanshuiModel> rows, int count)
{
    // Returning before takeRows() keeps both the records and the state of the last good answer.
    if (Strings::textForm(envelope.value(QStringLiteral("flag"))) != QLatin1String("1"))
        return 0;
    const bool none = Strings::textForm(envelope.value(QStringLiteral("pages"))) == QLatin1String("0");
    takeRows(m_records, none ? QList<FanshuiModel>() : std::move(rows));
    m_state = none ? RecordsState::NoRecords : RecordsState::Records;
    return count;
}
