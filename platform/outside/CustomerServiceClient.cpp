#include "platform/outside/CustomerServiceClient.h"

CustomerServiceClient &CustomerServiceClient::shared()
{
    static CustomerServiceClient client;
    return client;
}

QString CustomerServiceClient::initializeSDK(const Options &options)
{
    if (options.appKey.isEmpty())
        return QStringLiteral("app key is empty");
    if (options.tenantId.isEmpty())
        return QStringLiteral("tenant id is empty");
    m_initialized = true;
    return {};
}

QMap<QString, QString> CustomerServiceClient::commonEmojiTable()
{
    return {
        {QStringLiteral("[微笑]"), QStringLiteral("\U0001F642")},
        {QStringLiteral("[大笑]"), QStringLiteral("\U0001F604")},
        {QStringLiteral("[害羞]"), QStringLiteral("\U0001F60A")},
        {QStringLiteral("[难过]"), QStringLiteral("\U0001F61E")},
        {QStringLiteral("[生气]"), QStringLiteral("\U0001F620")},
        {QStringLiteral("[惊讶]"), QStringLiteral("\U0001F62E")},
        {QStringLiteral("[哭]"), QStringLiteral("\U0001F622")},
        {QStringLiteral("[赞]"), QStringLiteral("\U0001F44D")},
        {QStringLiteral("[握手]"), QStringLiteral("\U0001F91D")},
        {QStringLiteral("[玫瑰]"), QStringLiteral("\U0001F339")},
    };
}

void CustomerServiceClient::addChatManagerDelegate(ChatManagerDelegate *delegate)
{
    if (!m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void CustomerServiceClient::removeChatManagerDelegate(ChatManagerDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

bool CustomerServiceClient::hasChatManagerDelegate(ChatManagerDelegate *delegate) const
{
    return m_delegates.contains(delegate);
}

int CustomerServiceClient::unreadMessagesCount(const QString &conversationId) const
{
    return m_unread.value(conversationId);
}

QString CustomerServiceClient::unreachable() const
{
    return m_initialized ? QStringLiteral("server is not reachable") : QStringLiteral("client is not initialized");
}

QString CustomerServiceClient::registerUser(const QString &, const QString &) { return unreachable(); }

QString CustomerServiceClient::login(const QString &, const QString &) { return unreachable(); }

QString CustomerServiceClient::logout(bool) { return {}; }

// Nothing is connected, so there is nothing to suspend or resume.
void CustomerServiceClient::applicationDidEnterBackground() {}

void CustomerServiceClient::applicationWillEnterForeground() {}

void CustomerServiceClient::setUnreadMessagesCountForTesting(const QString &conversationId, int count)
{
    m_unread.insert(conversationId, count);
}
