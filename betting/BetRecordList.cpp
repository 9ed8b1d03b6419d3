#include "betting/BetRecordList.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"

#include <QJsonObject>
#include <QUrl>

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QString queryValue(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

BetRecordList::BetRecordList(QObject *parent) : QObject(parent) {}

QDateTime BetRecordList::getPriousorLaterDateFromDate(const QDateTime &date, int month)
{
    return date.addMonths(month);
}

void BetRecordList::open()
{
    if (m_startTime.isEmpty()) {
        const QDateTime today = Gmt8::toGmt8(Clock::now());
        m_startTime = getPriousorLaterDateFromDate(today, -1).toString(dayFormat);
        m_endTime = today.toString(dayFormat);
    }
    m_page = 1;
    m_statusText = QStringLiteral("查询中...");
    readDataWithUrl();
}

void BetRecordList::refresh()
{
    m_page = 1;
    readDataWithUrl();
}

bool BetRecordList::loadMore()
{
    if (isLoading())
        return true;
    if (m_panduan < pageSize)
        return false;
    ++m_page;
    readDataWithUrl();
    return true;
}

void BetRecordList::readDataWithUrl()
{
    delete m_request;
    m_request = new QObject(this);
    const QString url =
        QStringLiteral("%1/Api/Betting/GetBettingRecordList?lotteryId=%2&page=%3&pagesize=%4&status=0&memberid=%5"
                       "&Iswon=-1&startdate=%6&enddate=%7")
            .arg(GetIPUtil::getIP(), QString::number(m_lottreyID), QString::number(m_page), QString::number(pageSize),
                 queryValue(UserManager::sharedUser()->memberid()), queryValue(m_startTime), queryValue(m_endTime));
    QObject *request = m_request;
    AFHttpRequestManager().httpGetManager(
        url, {}, request,
        [this, request](const QJsonValue &reply) {
            delete request;
            apply(reply);
        },
        [this, request](const QString &) {
            delete request;
            fail();
        });
}

void BetRecordList::apply(const QJsonValue &reply)
{
    if (m_page == 1)
        m_dataArr.clear();
    const QJsonObject envelope = reply.toObject();
    if (Strings::textForm(envelope.value(QStringLiteral("flag"))) == QLatin1String("1")) {
        const QJsonValue result = envelope.value(QStringLiteral("result"));
        m_panduan = int(result.toArray().size());
        m_dataArr += ServerRecord::listOf<ResultModel>(result);
        m_statusText = m_dataArr.isEmpty() ? QStringLiteral("暂无游戏数据") : QString();
    } else {
        m_statusText = QStringLiteral("查询失败");
        stepBackFromFailedPage();
    }
    emit answered();
}

void BetRecordList::fail()
{
    stepBackFromFailedPage();
    emit answered();
}

// A further page that failed is asked again by the next pull-up.
void BetRecordList::stepBackFromFailedPage()
{
    if (m_page > 1)
        --m_page;
}
