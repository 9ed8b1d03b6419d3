/*
 * Fetches the agent's income page by page and keeps the rows and the hint. Each request clears
 * m_replied, applyPage() sets it when a reply is read, and the answered handler treats a request
 * that ends without it as failed.
 */
#include "agency/IncomeList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

IncomeList::IncomeList(QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<IncomeModel>, parent)
{
    connect(this, &PagedList::asking, this, [this] {
        m_replied = false;
        // Noted when asking, so failedPage() does not depend on where page() stands later.
        m_askedPage = page();
    });
    connect(this, &PagedList::answered, this, [this] {
        if (!m_replied)
            failedPage();
    });
}

// Sends nothing itself: the caller follows it with requestPage().
void IncomeList::startAfresh()
{
    dispatch::releaseOffMain(m_dataArr);
    m_hint = QStringLiteral("获取中...");
    setPage(1);
}

QString IncomeList::pageUrl() const
{
    // One arg() call fills every marker, so a "%20" inside the encoded id is not taken for another
    // marker.
    return QStringLiteral("%1/api/user/GetNewAgentProfitList?memberid=%2&page=%3&pagesize=10")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             QString::number(page()));
}

std::optional<int> IncomeList::applyPage(const QJsonObject &envelope, QList<IncomeModel> rows, int count)
{
    m_replied = true;
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
        failedPage();
        return 0;
    }
    if (count == 0) {
        // An empty later page leaves the rows and the hint as they are.
        if (page() == 1)
            m_hint = QStringLiteral("暂无数据");
        return 0;
    }
    m_hint.clear();
    takeRows(m_dataArr, std::move(rows));
    return count;
}

void IncomeList::failedPage()
{
    if (m_askedPage == 1)
        m_hint = QStringLiteral("获取失败");
}
