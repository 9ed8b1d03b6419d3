#include "agency/IncomeList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

IncomeList::IncomeList(QObject *parent) : PagedList(pageSize, parent)
{
    connect(this, &PagedList::asking, this, [this] {
        m_replied = false;
        m_askedPage = page();
    });
    connect(this, &PagedList::answered, this, [this] {
        if (!m_replied)
            failedPage();
    });
}

void IncomeList::startAfresh()
{
    m_dataArr.clear();
    m_hint = QStringLiteral("获取中...");
    setPage(1);
}

QString IncomeList::pageUrl() const
{
    return QStringLiteral("%1/api/user/GetNewAgentProfitList?memberid=%2&page=%3&pagesize=10")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()));
}

std::optional<int> IncomeList::applyReply(const QJsonValue &reply)
{
    m_replied = true;
    const QJsonObject envelope = reply.toObject();
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
        failedPage();
        return 0;
    }
    const QJsonArray result = envelope.value(QStringLiteral("result")).toArray();
    if (result.isEmpty()) {
        if (page() == 1)
            m_hint = QStringLiteral("暂无数据");
        return 0;
    }
    m_hint.clear();
    m_dataArr += ServerRecord::listOf<IncomeModel>(result);
    return int(result.size());
}

void IncomeList::failedPage()
{
    if (m_askedPage == 1)
        m_hint = QStringLiteral("获取失败");
}
