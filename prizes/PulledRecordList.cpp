#include "prizes/PulledRecordList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

PulledRecordList::PulledRecordList(QObject *parent) : PagedList(0, parent)
{
    connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Nothing; });
}

QString PulledRecordList::pageUrl() const
{
    return QStringLiteral("%1/api/User/GetPulledRecords?memberid=%2&pageindex=%3")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()));
}

std::optional<int> PulledRecordList::applyReply(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
        m_answer = Answer::Refused;
        return std::nullopt;
    }
    const QJsonArray rows = envelope.value(QStringLiteral("results")).toArray();
    if (rows.isEmpty()) {
        m_answer = Answer::NoRows;
        return 0;
    }
    m_answer = Answer::Rows;
    if (page() == 1)
        m_records.clear();
    for (const QJsonValue &row : rows)
        m_records.append(ChouModel::withDictionary(row));
    return int(rows.size());
}
