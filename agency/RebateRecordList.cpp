#include "agency/RebateRecordList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

RebateRecordList::RebateRecordList(int level, QObject *parent) : PagedList(pageSize, parent), m_level(level) {}

QString RebateRecordList::pageUrl() const
{
    return QStringLiteral("%1/api/user/GetrReturnWaterList?memberid=%2&page=%3&pagesize=10&ctype=%4")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()), QString::number(m_level));
}

std::optional<int> RebateRecordList::applyReply(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    if (Strings::textForm(envelope.value(QStringLiteral("flag"))) != QLatin1String("1"))
        return 0;
    if (page() == 1)
        m_records.clear();
    const QJsonValue result = envelope.value(QStringLiteral("result"));
    if (Strings::textForm(envelope.value(QStringLiteral("pages"))) == QLatin1String("0")) {
        m_state = RecordsState::NoRecords;
    } else {
        m_records += ServerRecord::listOf<FanshuiModel>(result);
        m_state = RecordsState::Records;
    }
    return int(result.toArray().size());
}
