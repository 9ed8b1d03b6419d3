/*
 * Fetches the earnings page by page and records how each request ended: the outcome starts as Lost
 * and is overwritten only when a reply reaches applyPage.
 */
#include "agency/VipEarningsList.h"

#include "Common/GetIPUtil.h"
#include "agency/AgencyRequests.h"

#include <QJsonObject>

VipEarningsList::VipEarningsList(QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<VipEmode>, parent)
{
    connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Lost; });
}

QString VipEarningsList::pageUrl() const
{
    // The literal 10 has to stay equal to pageSize, which RowPages is given.
    return QStringLiteral("%1/api/User/GetVipListProfitList?memberid=%2&page=%3&pageSize=10")
        .arg(GetIPUtil::getIP(), AgencyRequests::memberQueryValue(), QString::number(page()));
}

std::optional<int> VipEarningsList::applyPage(const QJsonObject &envelope, QList<VipEmode> rows, int count)
{
    if (!AgencyRequests::flagIsOne(envelope)) {
        m_answer = Answer::Refused;
        return 0;
    }
    m_answer = Answer::Rows;
    takeRows(m_records, std::move(rows));
    return count;
}
