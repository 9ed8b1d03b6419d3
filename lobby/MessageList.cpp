/*
 * Asks for notices or personal messages page by page and keeps the records beside a list of read
 * flags with the same row numbers. Every ask first resets the answer, and applyPage then sets it
 * to refused, empty or filled. Marking a row read changes only its flag, not the record, and
 * telling the server is a separate call.
 */
#include "lobby/MessageList.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

namespace {

QString memberQueryValue() { return FormEncoding::encodedText(UserManager::sharedUser()->memberid()); }

}  // namespace

MessageList::MessageList(Kind kind, QObject *parent)
    : RowPages(pageSize, QStringLiteral("result"), &ServerRecord::listOf<MessageMode>, parent), m_kind(kind)
{
    // A request that brings no usable reply thus leaves Nothing, not the outcome of the page
    // before.
    connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Nothing; });
}

void MessageList::clear()
{
    m_records.clear();
    m_readFlags.clear();
}

void MessageList::markRead(int row)
{
    // A row outside the list is ignored, such as one tapped before the list was cleared.
    if (row >= 0 && row < m_readFlags.size())
        m_readFlags[row] = QStringLiteral("1");
}

void MessageList::tellServerRead(const QString &messageid, QObject *context)
{
    // No handlers are given, so the outcome is not looked at.
    AFHttpRequestManager().httpGetManager(QStringLiteral("%1/api/user/UpdateIsRead?memberid=%2&messageid=%3")
                                              .arg(GetIPUtil::getIP(), memberQueryValue(),
                                                   FormEncoding::encodedText(messageid)),
                                          {}, context, {}, {});
}

QString MessageList::pageUrl() const
{
    // Notices are asked for without a member id; personal messages need it.
    if (m_kind == Kind::Notices)
        return QStringLiteral("%1/api/user/GetMessageList?type=1&Isread=-1&page=%2&pagesize=10")
            .arg(GetIPUtil::getIP(), QString::number(page()));
    return QStringLiteral("%1/api/user/GetMessageList?memberid=%2&type=2&page=%3&pagesize=10&Isread=-1")
        .arg(GetIPUtil::getIP(), memberQueryValue(), QString::number(page()));
}

std::optional<int> MessageList::applyPage(const QJsonObject &envelope, QList<MessageMode> rows, int count)
{
    // Noted before the flag is checked, so a refused page counts as answered too.
    m_answeredPage = page();
    const QJsonValue flag = envelope.value(QStringLiteral("flag"));
    const bool accepted = m_kind == Kind::Notices ? Strings::integerValue(flag) == 1
                                                  : Strings::textForm(flag) == QLatin1String("1");
    if (!accepted) {
        m_answer = Answer::Refused;
        return std::nullopt;
    }
    m_answer = rows.isEmpty() ? Answer::NoRows : Answer::Rows;
    // An empty page leaves the records and flags as they are, even when it is page 1.
    if (rows.isEmpty())
        return count;
    // Page 1 starts the flags afresh and later pages append: 10 rows and then 3 give 13 flags.
    if (page() == 1)
        dispatch::releaseOffMain(m_readFlags);
    m_readFlags.reserve(m_readFlags.size() + rows.size());
    // The flags are copied out first, because the rows are moved away just below.
    for (const MessageMode &row : std::as_const(rows))
        m_readFlags << row.IsRead();
    takeRows(m_records, std::move(rows));
    return count;
}
