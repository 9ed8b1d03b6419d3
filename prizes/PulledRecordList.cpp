/*
 * Gives the paging base a URL for the current page, a parser for the reply's rows and a reading of
 * its flag, and keeps in m_answer what that reply said.
 */
#include "prizes/PulledRecordList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A win for each element of the reply's array.
QList<ChouModel> winsOf(const QJsonValue &array)
{
    QList<ChouModel> wins;
    for (const QJsonValue &row : array.toArray())
        wins.append(ChouModel::withDictionary(row));
    return wins;
}

}  // namespace

PulledRecordList::PulledRecordList(QObject *parent) : RowPages(0, QStringLiteral("results"), &winsOf, parent)
{
    // Cleared as a request starts, so an old answer is not taken for the new one's.
    connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Nothing; });
}

QString PulledRecordList::pageUrl() const
{
    return QStringLiteral("%1/api/User/GetPulledRecords?memberid=%2&pageindex=%3")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()));
}

std::optional<int> PulledRecordList::applyPage(const QJsonObject &envelope, QList<ChouModel> rows, int count)
{
    // The flag is read before the count, so a refusal without rows is Refused rather than NoRows.
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
        m_answer = Answer::Refused;
        return std::nullopt;
    }
    if (count == 0) {
        m_answer = Answer::NoRows;
        return 0;
    }
    m_answer = Answer::Rows;
    takeRows(m_records, std::move(rows));
    return count;
}
