#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

// The customer-service chat client and the instant-messaging client under
// it. Its cloud cannot be reached from here, so every operation that needs
// the service answers as the client does when the server is unreachable;
// what the client keeps locally (options, chat kit settings, conversations)
// works as usual. Errors are texts; a null text means success.
class CustomerServiceClient {
public:
    struct Options {
        QString appKey;
        QString tenantId;
        QString apnsCertName;
    };

    // Receives the chat manager's messages on the main thread.
    class ChatManagerDelegate {
    public:
        virtual ~ChatManagerDelegate() = default;
        virtual void messagesDidReceive(const QList<QVariantMap> &) {}
    };

    static CustomerServiceClient &shared();

    QString initializeSDK(const Options &options);
    bool isInitialized() const { return m_initialized; }

    // Chat kit: the pattern that marks an emoji in a text, and the emoji table.
    void setEmojiEscapePattern(const QString &pattern) { m_emojiPattern = pattern; }
    QString emojiEscapePattern() const { return m_emojiPattern; }
    void setEmojiDictionary(const QMap<QString, QString> &table) { m_emojiTable = table; }
    QMap<QString, QString> emojiDictionary() const { return m_emojiTable; }
    static QMap<QString, QString> commonEmojiTable();

    // Chat manager: delegates are not owned.
    void addChatManagerDelegate(ChatManagerDelegate *delegate);
    void removeChatManagerDelegate(ChatManagerDelegate *delegate);
    bool hasChatManagerDelegate(ChatManagerDelegate *delegate) const;
    int unreadMessagesCount(const QString &conversationId) const;

    // Account operations; they block the calling thread like the client's own.
    QString registerUser(const QString &userName, const QString &password);
    QString login(const QString &userName, const QString &password);
    bool isLoggedInBefore() const { return false; }
    QString logout(bool unbindDeviceToken);

    // The application's background and foreground hand-over.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Conversations kept from earlier runs (tests fill them).
    void setUnreadMessagesCountForTesting(const QString &conversationId, int count);

private:
    CustomerServiceClient() = default;
    QString unreachable() const;

    bool m_initialized = false;
    QString m_emojiPattern;
    QMap<QString, QString> m_emojiTable;
    QList<ChatManagerDelegate *> m_delegates;
    QMap<QString, int> m_unread;
};
