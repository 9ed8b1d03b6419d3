/*
 * Queries the member's bet records page by page and keeps the status text in step with the
 * outcome. open sets the days and page 1, then asks through requestPage; pageUrl supplies the
 * address and applyPage takes the reply's rows.
 */
#include "betting/BetRecordList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

BetRecordList::BetRecordList(QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<ResultModel>, parent)
{
}

QDateTime BetRecordList::getPriousorLaterDateFromDate(const QDateTime &date, int month)
{
    return date.addMonths(month);
}

void BetRecordList::open()
{
    // Only the first day is tested, so a last day set without one is overwritten. Both days come
    // from a single clock reading and cannot straddle midnight.
    if (m_startTime.isEmpty()) {
        const QDateTime today = Gmt8::toGmt8(Clock::now());
        m_startTime = getPriousorLaterDateFromDate(today, -1).toString(dayFormat);
        m_endTime = today.toString(dayFormat);
    }
    setPage(1);
    m_statusText = QStringLiteral("查询中...");
    readDataWithUrl();
}

QString BetRecordList::pageUrl() const
{
    return QStringLiteral("%1/Api/Betting/GetBettingRecordList?lotteryId=%2&page=%3&pagesize=%4&status=0&memberid=%5"
                          "&Iswon=-1&startdate=%6&enddate=%7")
        .arg(GetIPUtil::getIP(), QString::number(m_lottreyID), QString::number(page()), QString::number(pageSize),
             FormEncoding::encodedText(UserManager::sharedUser()->memberid()), FormEncoding::encodedText(m_startTime), FormEncoding::encodedText(m_endTime));
}

// A refused reply hands takeRows an empty list and returns no count, which differs from an
// accepted count of 0. The "no data" text depends on all records held, so an empty page 2 after a
// filled page 1 shows none.
std::optional<int> BetRecordList::applyPage(const QJsonObject &envelope, QList<ResultModel> rows, int count)
{
    const bool accepted = Strings::textForm(envelope.value(QStringLiteral("flag"))) == QLatin1String("1");
    takeRows(m_dataArr, accepted ? std::move(rows) : QList<ResultModel>());
    if (!accepted) {
        m_statusText = QStringLiteral("查询失败");
        return std::nullopt;
    }
    m_statusText = m_dataArr.isEmpty() ? QStringLiteral("暂无游戏数据") : QString();
    return count;
}
