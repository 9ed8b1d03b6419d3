/*
 * Keeps the muted members fetched page by page: the paging base is given the address by pageUrl
 * and the row parser by mutedOf, and applyPage merges the parsed rows into one list that holds
 * each member id once.
 */
#include "chatroom/JinYanList.h"

#include "Common/GetIPUtil.h"
#include "betting/ServerRecord.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"

#include <QJsonObject>
#include <QSet>

namespace {

// The muted members of the reply's array.
QList<JinYanModel> mutedOf(const QJsonValue &array)
{
    return ServerRecord::listOf<JinYanModel>(array, &JinYanModel::initWithUrlModel);
}

}  // namespace

JinYanList::JinYanList(QObject *parent) : RowPages(pageSize, QStringLiteral("result"), &mutedOf, parent) {}

QString JinYanList::pageUrl() const
{
    return QStringLiteral("%1/api/Room/GetTop10NoWordsUser?page=%2&pageSize=%3")
        .arg(GetIPUtil::getIP(), QString::number(page()), QString::number(pageSize));
}

std::optional<int> JinYanList::applyPage(const QJsonObject &envelope, QList<JinYanModel> rows, int count)
{
    // Stored before the early return, so lastReplyAccepted also tells of a refusal; the list is
    // cleared only after this check, which leaves the old rows in place then.
    m_lastReplyAccepted = Strings::integerValue(envelope.value(QStringLiteral("flag"))) == 1;
    if (!m_lastReplyAccepted)
        return std::nullopt;
    if (page() == 1)
        dispatch::releaseOffMain(m_dataArr);
    // Built after the clearing, so page 1 is checked only against itself. Ids join the set as rows
    // go in, which also drops a member repeated within one reply.
    QSet<QString> listed;
    for (const JinYanModel &model : std::as_const(m_dataArr))
        listed.insert(model.memberid);
    for (JinYanModel &model : rows)
        if (!listed.contains(model.memberid)) {
            listed.insert(model.memberid);
            m_dataArr.append(std::move(model));
        }
    // The count is returned as it was handed in, not lowered by the duplicates left out above.
    return count;
}

int JinYanList::removeMember(const QString &memberid)
{
    // The first match is enough because applyPage keeps the ids unique.
    for (int row = 0; row < m_dataArr.size(); ++row)
        if (m_dataArr[row].memberid == memberid) {
            m_dataArr.removeAt(row);
            return row;
        }
    return -1;
}
