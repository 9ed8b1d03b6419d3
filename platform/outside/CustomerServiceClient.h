#pragma once
#include "platform/outside/CustomerServiceMessage.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QWaitCondition>
#include <QString>

#include <functional>
#include <memory>

class CustomerServiceConnection;
class QImage;
class QThread;
class ServiceMessageStore;

// The customer-service chat client. It speaks to its server's service desk
// over the app's XMPP stack (the wire format is in CustomerServiceWire.h), on
// a thread of its own. The account operations block the calling thread, which
// may be any thread but the client's own; errors are texts, a null text means
// success. A log-in is kept in the keychain only, until logout. It is read
// and resumed when the client starts if the client was used before (its
// store is made at the first log-in), otherwise at the first call that needs
// it, so that a start on a device that never used the service loads no
// keychain; the state readers below wait until the kept
// log-in has been read (off the main thread, as the keychain may not answer
// for seconds). Messages come only from the server's service account;
// they are stored (ServiceMessageStore) and handed to the delegates on the
// main thread.
class CustomerServiceClient {
public:
    struct Options {
        QString appKey;
        QString tenantId;
        QString apnsCertName;
        QString host;           // the chat server
        quint16 port = 5222;
        QString caFile;         // certificates to trust besides the system's
        QString serviceAccount; // the desk's account, the service conversation's id
        QString uploadService;  // where images go up (HTTP upload); "upload.<domain>" when empty
        QString domain;         // the desk's account space on that server; the host's name when empty
        qint64 maxDownloadBytes = 100'000'000;  // a picture, voice, video or file from the desk above it is not kept
    };

    using Message = CustomerServiceMessage;

    // Receives the chat manager's messages on the main thread.
    class ChatManagerDelegate {
    public:
        virtual ~ChatManagerDelegate() = default;
        // Once per received message, with an array holding it.
        virtual void messagesDidReceive(const QList<Message> &) {}
        virtual void cmdMessagesDidReceive(const QList<Message> &) {}
        // A sent message became delivering, then delivered or failed (whoever
        // sent it); a failed one becomes delivered when the desk's receipt comes late.
        virtual void messageStatusDidChange(const Message &) {}
        // The desk showed these sent messages to an agent (isReadAcked).
        virtual void messagesDidRead(const QList<Message> &) {}
        // A download of the message's attachment or thumbnail ended; a null error on success.
        virtual void messageAttachmentStatusDidChange(const Message &, const QString & /*error*/) {}
    };

    // The message as it is now, and an error or a null text.
    using MessageCompletion = std::function<void(const Message &, const QString &error)>;

    // What notifications of the account show: 1 the message itself, else a summary.
    struct PushOptions {
        int displayStyle = 0;
    };

    static CustomerServiceClient &shared();
    CustomerServiceClient();
    ~CustomerServiceClient();
    CustomerServiceClient(const CustomerServiceClient &) = delete;
    CustomerServiceClient &operator=(const CustomerServiceClient &) = delete;

    // Starts the client: its thread, its store, and, when it was used before,
    // the kept log-in, which is read and then signs in on the
    // client's thread. Main thread.
    QString initializeSDK(const Options &options);
    // Runs `work` on the main thread once the kept log-in has been read
    // (reading it if no one has asked yet), at once when it has, unless
    // `context` has gone. Main thread.
    void whenKeptLoginRead(QObject *context, std::function<void()> work);
    // A log-in was made, or a message stored, before (the store is there):
    // without either no log-in is kept and nothing is unread.
    bool hasBeenUsed() const;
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
    // Up to `count` stored messages just older than `beforeId` (the newest
    // without one), oldest first, sent ones too; an error (and no messages)
    // when the conversation has no `beforeId` or nobody is logged in.
    QList<Message> loadMessages(const QString &conversationId, const QString &beforeId, int count,
                                QString *error = nullptr) const;
    bool deleteMessage(const QString &conversationId, const QString &messageId);
    // Stores the message's `ext` alone; false when it is not stored.
    bool updateMessage(const Message &message);

    // Messages from the logged-in visitor to `to`, for sendMessage.
    Message textMessage(const QString &text, const QString &to, const QJsonObject &ext = {}) const;
    // A text whose `ext` holds "weichat" with "ctrlType" and "ctrlArgs".
    Message controlMessage(const QString &text, const QString &to, const QString &ctrlType,
                           const QJsonObject &ctrlArgs) const;
    // An image of file data; its file is kept in the client's folder, and its
    // thumbnail is made there on a worker (PictureThumbnails).
    Message imageMessage(const QByteArray &data, const QString &displayName, const QString &to) const;
    Message imageMessage(const QImage &picture, const QString &to) const;
    // A command such as "TransferToKf".
    Message commandMessage(const QString &action, const QString &to, const QJsonObject &ext = {}) const;
    // A received text made here (a welcome), delivered; it is not stored.
    static Message localReceivedMessage(const QString &text, const QString &from, const QString &conversationId,
                                        const QJsonObject &ext = {});

    // Sends (or sends again) a message: it is stored as pending, becomes
    // delivering once written and delivered on the desk's receipt; failed
    // when it cannot be written, when the desk does not answer within the
    // time-out, or when the connection is cut. A message whose send is under
    // way is not sent again: that call's completion gets an error at once.
    // `completion` runs on the main thread unless `context` has gone. Main thread.
    void sendMessage(const Message &message, QObject *context, MessageCompletion completion);
    // A send of the message is under way. Main thread.
    bool isSending(const QString &messageId) const { return m_sending.contains(messageId); }
    // Fetch the message's file (or its thumbnail) over http or https into the
    // client's folder: the stored status is 0 (downloading) meanwhile, then 1
    // or 2, told to the delegates and to `completion` on the main thread.
    void downloadAttachment(const Message &message, QObject *context, MessageCompletion completion);
    void downloadThumbnail(const Message &message, QObject *context, MessageCompletion completion);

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
    // The log-in in force has signed in (a kept one signs in some time after the start).
    bool isSignedIn() const;
    // Runs `work` on the main thread once the log-in in force has signed in,
    // at once when it has, unless `context` has gone. Main thread.
    void whenSignedIn(QObject *context, std::function<void()> work);

    PushOptions pushOptions() const;
    // Changes the display style at the server; blocks.
    QString updatePushDisplayStyle(int style);

    // The application's background and foreground hand-over, as client state
    // indication: in the background the server may hold back what is not urgent.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The time a blocking operation, or a send, waits for the server; 20 s.
    void setOperationTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    friend class CustomerServiceConnection;
    struct Login {
        QString user;
        QString token;
        PushOptions push;
    };

    using Waiters = QList<std::pair<QPointer<QObject>, std::function<void()>>>;

    QString blocking(const std::function<void(CustomerServiceConnection &, std::function<void(QString)>)> &operation);
    // On the client's thread: reads the kept log-in, then signs it in.
    void resumeKeptLogin();
    // Holding m_lock: has the client's thread read the kept log-in, once.
    void askForKeptLogin() const;
    // Holding m_lock: until the kept log-in has been read (asked for first).
    void awaitKeptLogin() const;
    static void runWaiters(Waiters &waiters);
    void keepLogin(const QString &user, const QString &password);
    void forgetLogin();
    void setSignedIn(const QString &user, const QString &token, const PushOptions &push);
    void runSignInWaiters();
    // From the connection's thread: a received message or command; the
    // thumbnail of a picture or video and the file of a voice are fetched.
    void received(const Message &message);
    // From the connection's thread: to the delegates on the main thread.
    void statusChanged(const Message &message);
    void readAcked(const Message &message);
    void download(const Message &message, bool thumbnail, QObject *context, MessageCompletion completion);
    void toDelegates(std::function<void(ChatManagerDelegate &)> call);
    Message outgoing(const QString &to) const;
    void shutDown();
    // The message store, opened on first use, when sends and downloads of an
    // earlier run become failed: a launch that knows no account opens none.
    // Null before initializeSDK. Any thread.
    ServiceMessageStore *messageStore() const;
    // The message store when there is a user to read it for, else null.
    ServiceMessageStore *messageStoreFor(const QString &user) const
    {
        return user.isEmpty() ? nullptr : messageStore();
    }

    bool m_initialized = false;
    int m_timeoutMs = 20000;
    QString m_emojiPattern;
    QMap<QString, QString> m_emojiTable;
    QList<ChatManagerDelegate *> m_delegates;
    QHash<QString, quint64> m_sending;  // message id -> the send under way
    quint64 m_sendSerial = 0;
    Options m_options;

    mutable QMutex m_lock;  // guards m_login and the flags below
    Login m_login;
    bool m_loggedIn = false;
    bool m_signedIn = false;  // with the desk's token, in this run
    bool m_keptLoginRead = true;
    mutable bool m_keptLoginAsked = true;
    mutable QWaitCondition m_keptLoginReadDone;
    // What waits for the sign-in, and for the kept log-in's read (main thread).
    Waiters m_signInWaiters;
    Waiters m_readWaiters;

    std::unique_ptr<QObject> m_mainContext;  // delivery to the main thread stops with it
    mutable QMutex m_storeLock;  // guards the two below
    QString m_storePath;
    mutable std::unique_ptr<ServiceMessageStore> m_store;
    std::unique_ptr<QThread> m_thread;
    CustomerServiceConnection *m_connection = nullptr;  // lives on m_thread
};
