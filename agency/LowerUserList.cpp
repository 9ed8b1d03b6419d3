/*
 * Fetches the users brought in during the chosen year and month, and keeps the rows, the hint and
 * the empty-picture flag for the screen. The year, month and page must be set before a request, as
 * pageUrl() reads them.
 */
#include "agency/LowerUserList.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

LowerUserList::LowerUserList(QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<LowerDeleModel>, parent)
{
    // Cleared at each request, so the picture of an earlier empty reply does not outlast it.
    connect(this, &PagedList::asking, this, [this] { m_emptyPicture = false; });
}

void LowerUserList::startAfresh()
{
    m_dataArr.clear();
    m_hint = QStringLiteral("获取中...");
    setPage(1);
}

// The server reads the doubled "&" as it stands.
QString LowerUserList::pageUrl() const
{
    // One arg() call fills every marker, so percent escapes in the encoded values are not taken
    // for markers.
    return QStringLiteral("%1/api/user/GetchildUserList?year=%2&memberid=%3&month=%4&&pageSize=10&page=%5")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(m_year),
             FormEncoding::encodedText(UserManager::sharedUser()->memberid()), FormEncoding::encodedText(m_month),
             QString::number(page()));
}

std::optional<int> LowerUserList::applyPage(const QJsonObject &envelope, QList<LowerDeleModel> rows, int count)
{
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
        // A refusal on a later page keeps the hint and the rows already shown.
        if (page() == 1)
            m_hint = QStringLiteral("获取失败");
        return 0;
    }
    if (count == 0) {
        if (page() == 1) {
            m_emptyPicture = true;
            m_hint = QStringLiteral("亲,该时间段内您没有发展新用户");
        }
        return 0;
    }
    m_hint.clear();
    takeRows(m_dataArr, std::move(rows));
    return count;
}
