/*
 * Supplies what the page loader needs for past draws: pageUrl writes the request from the lottery
 * id and the current page, and applyPage checks the reply's flag before its rows reach the list.
 */
#include "betting/IssueChartList.h"

#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"

#include <QJsonObject>

IssueChartList::IssueChartList(QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<Lottery10Model>, parent)
{
}

QString IssueChartList::pageUrl() const
{
    return QStringLiteral("%1/Api/Betting/GetIssueChartList?lotteryId=%2&page=%3&pagesize=%4")
        .arg(GetIPUtil::getIP(), QString::number(m_lotteryID), QString::number(page()), QString::number(pageSize));
}

std::optional<int> IssueChartList::applyPage(const QJsonObject &envelope, QList<Lottery10Model> rows, int count)
{
    const qint64 flag = Strings::integerValue(envelope.value(QStringLiteral("flag")));
    // Set before the refusal check, since -2 is itself a refusal; the next reply applied with
    // another flag clears it.
    m_signInDropped = flag == -2;
    if (flag != 1)
        return std::nullopt;
    takeRows(m_dataArr, std::move(rows));
    return count;
}
