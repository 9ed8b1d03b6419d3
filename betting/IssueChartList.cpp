#include "betting/IssueChartList.h"

#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"

#include <QJsonArray>
#include <QJsonObject>

IssueChartList::IssueChartList(QObject *parent) : PagedList(pageSize, parent) {}

QString IssueChartList::pageUrl() const
{
    return QStringLiteral("%1/Api/Betting/GetIssueChartList?lotteryId=%2&page=%3&pagesize=%4")
        .arg(GetIPUtil::getIP(), QString::number(m_lotteryID), QString::number(page()), QString::number(pageSize));
}

std::optional<int> IssueChartList::applyReply(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    const qint64 flag = Strings::integerValue(envelope.value(QStringLiteral("flag")));
    m_signInDropped = flag == -2;
    if (flag != 1)
        return std::nullopt;
    if (page() == 1)
        m_dataArr.clear();
    const QJsonValue result = envelope.value(QStringLiteral("result"));
    m_dataArr += ServerRecord::listOf<Lottery10Model>(result);
    return int(result.toArray().size());
}
