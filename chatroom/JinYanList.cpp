#include "chatroom/JinYanList.h"

#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"

#include <QJsonArray>
#include <QJsonObject>

JinYanList::JinYanList(QObject *parent) : PagedList(pageSize, parent) {}

QString JinYanList::pageUrl() const
{
    return QStringLiteral("%1/api/Room/GetTop10NoWordsUser?page=%2&pageSize=%3")
        .arg(GetIPUtil::getIP(), QString::number(page()), QString::number(pageSize));
}

std::optional<int> JinYanList::applyReply(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    m_lastReplyAccepted = Strings::integerValue(envelope.value(QStringLiteral("flag"))) == 1;
    if (!m_lastReplyAccepted)
        return std::nullopt;
    if (page() == 1)
        m_dataArr.clear();
    const QJsonArray members = envelope.value(QStringLiteral("result")).toArray();
    for (const QJsonValue &element : members) {
        if (!element.isObject())
            continue;
        JinYanModel model = JinYanModel::initWithUrlModel(element);
        if (!isListed(model.memberid))
            m_dataArr.append(std::move(model));
    }
    return int(members.size());
}

int JinYanList::removeMember(const QString &memberid)
{
    for (int row = 0; row < m_dataArr.size(); ++row)
        if (m_dataArr[row].memberid == memberid) {
            m_dataArr.removeAt(row);
            return row;
        }
    return -1;
}

bool JinYanList::isListed(const QString &memberid) const
{
    return std::any_of(m_dataArr.cbegin(), m_dataArr.cend(),
                       [&memberid](const JinYanModel &model) { return model.memberid == memberid; });
}
