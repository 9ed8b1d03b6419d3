#include "agency/VipEarningsList.h"

#include "Common/GetIPUtil.h"
#include "agency/AgencyRequests.h"

#include <QJsonArray>
#include <QJsonObject>

VipEarningsList::VipEarningsList(QObject *parent) : PagedList(pageSize, parent)
{
    connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Lost; });
}

QString VipEarningsList::pageUrl() const
{
    return QStringLiteral("%1/api/User/GetVipListProfitList?memberid=%2&page=%3&pageSize=10")
        .arg(GetIPUtil::getIP(), AgencyRequests::memberQueryValue(), QString::number(page()));
}

std::optional<int> VipEarningsList::applyReply(const QJsonValue &reply)
{
    if (!AgencyRequests::flagIsOne(reply)) {
        m_answer = Answer::Refused;
        return 0;
    }
    m_answer = Answer::Rows;
    const QJsonValue result = reply.toObject().value(QStringLiteral("result"));
    m_records << ServerRecord::listOf<VipEmode>(result);
    return int(result.toArray().size());
}
