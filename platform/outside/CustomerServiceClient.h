#pragma once
#include "platform/outside/CustomerServiceMessage.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CustomerServiceConnection;
class QThread;
class ServiceMessageStore;

// The customer-service chat client. It speaks to its server's service desk
// over the app's XMPP stack (the wire format is in CustomerServiceWire.h), on
// a thread of its own. The account operations block the calling thread, which
// may be any thread but the client's own; errors are texts, a null text means
// success. A log-in is kept in the keychain only, and resumed when the client
// starts, until logout. Messages come only from the server's service account;
// they are stored (ServiceMessageStore) and handed to the delegates on the
// main thread.
class CustomerServiceClient {
public:
    struct Options {
        QString appKey;
        QString tenantId;
        QString apnsCertName;
        QString host;           // the chat server, its domain too
        quint16 port = 5222;
        QString caFile;         // certificates to trust besides the system's
        QString serviceAccount; // the desk's account, the service conversation's id
    };

    using Message = CustomerServiceMessage;

    // Receives the chat manager's messages on the main thread.
    class ChatManagerDelegate {
    public:
        virtual ~ChatManagerDelegate() = default;
        // Once per received message, with an array holding it.
        virtual void messagesDidReceive(const QList<Message> &) {}
        virtual void cmdMessagesDidReceive(const QList<Message> &) {}
    };

    // What notifications of the account show: 1 the message itself, else a summary.
    struct PushOptions {
        int displayStyle = 0;
    };

    static CustomerServiceClient &shared();
    CustomerServiceClient();
    ~CustomerServiceClient();
    CustomerServiceClient(const CustomerServiceClient &) = delete;
    CustomerServiceClient &operator=(const CustomerServiceClient &) = delete;

    // Starts the client: its thread, its store, and the kept log-in, which
    // then signs in without blocking. Main thread.
    QString initializeSDK(const Options &options);
    bool isInitialized() const { return m_initialized; }

    // Chat kit: the pattern that marks an emoji in a text, and the emoji table.
    void setEmojiEscapePattern(const QString &pattern) { m_emojiPattern = pattern; }
    QString emojiEscapePattern() const { return m_emojiPattern; }
    void setEmojiDictionary(const QMap<QString, QString> &table) { m_emojiTable = table; }
    QMap<QString, QString> emojiDictionary() const { return m_emojiTable; }
    static QMap<QString, QString> commonEmojiTable();

    // Chat manager (main thread): delegates are not owned.
    void addChatManagerDelegate(ChatManagerDelegate *delegate);
    void removeChatManagerDelegate(ChatManagerDelegate *delegate);
    bool hasChatManagerDelegate(ChatManagerDelegate *delegate) const;
    // Conversations of the logged-in account (any thread).
    int unreadMessagesCount(const QString &conversationId) const;
    void markAllMessagesAsRead(const QString &conversationId);
    QList<Message> messages(const QString &conversationId) const;

    // Account operations; they block the calling thread.
    // Signs `userName` up at the server; a taken name is refused.
    QString registerUser(const QString &userName, const QString &password);
    QString login(const QString &userName, const QString &password);
    // A log-in is in force (kept, or made in this run), connected or not.
    bool isLoggedInBefore() const;
    // Ends the log-in; `unbindDeviceToken` also tells the server that this
    // device takes no more notifications for the account.
    QString logout(bool unbindDeviceToken);
    QString currentUsername() const;
    // The desk's token for the logged-in account; empty without one.
    QString accessToken() const;

    PushOptions pushOptions() const;
    // Changes the display style at the server; blocks.
    QString updatePushDisplayStyle(int style);

    // The application's background and foreground hand-over, as client state
    // indication: in the background the server may hold back what is not urgent.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The time a blocking operation waits for the server; 20 s.
    void setOperationTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    friend class CustomerServiceConnection;
    struct Login {
        QString user;
        QString token;
        PushOptions push;
    };

    QString blocking(const std::function<void(CustomerServiceConnection &, std::function<void(QString)>)> &operation);
    void keepLogin(const QString &user, const QString &password);
    void forgetLogin();
    void setSignedIn(const QString &user, const QString &token, const PushOptions &push);
    // From the connection's thread: a received message or command.
    void received(const Message &message);
    void shutDown();

    bool m_initialized = false;
    int m_timeoutMs = 20000;
    QString m_emojiPattern;
    QMap<QString, QString> m_emojiTable;
    QList<ChatManagerDelegate *> m_delegates;
    Options m_options;

    mutable QMutex m_lock;  // guards m_login
    Login m_login;
    bool m_loggedIn = false;

    std::unique_ptr<QObject> m_mainContext;  // delivery to the main thread stops with it
    std::unique_ptr<ServiceMessageStore> m_store;
    std::unique_ptr<QThread> m_thread;
    CustomerServiceConnection *m_connection = nullptr;  // lives on m_thread
};
