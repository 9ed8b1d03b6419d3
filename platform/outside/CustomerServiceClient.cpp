#include "platform/outside/CustomerServiceClient.h"

#include "platform/core/AppDataFolder.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Keychain.h"
#include "platform/outside/CustomerServiceConnection.h"
#include "platform/outside/ServiceMessageStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

namespace {

// The keychain item of the kept log-in: {"user", "password"}.
const QString loginItem = QStringLiteral("customerService.login");

struct Kept {
    QString user, password;
};

std::optional<Kept> keptLogin()
{
    const std::optional<QString> secret = Keychain::password(loginItem);
    if (!secret)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(secret->toUtf8()).object();
    Kept kept{object.value(QStringLiteral("user")).toString(), object.value(QStringLiteral("password")).toString()};
    if (kept.user.isEmpty())
        return std::nullopt;
    return kept;
}

// What a blocking operation waits on.
struct Outcome {
    QMutex lock;
    QWaitCondition ready;
    bool done = false;
    QString error;
};

}  // namespace

CustomerServiceClient &CustomerServiceClient::shared()
{
    // Made once and kept: its thread stops when the application object goes.
    static CustomerServiceClient *client = [] {
        auto *made = new CustomerServiceClient;
        qAddPostRoutine([] { shared().shutDown(); });
        return made;
    }();
    return *client;
}

CustomerServiceClient::CustomerServiceClient() = default;

CustomerServiceClient::~CustomerServiceClient() { shutDown(); }

void CustomerServiceClient::shutDown()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_connection, [connection = m_connection] { delete connection; }, Qt::BlockingQueuedConnection);
    m_connection = nullptr;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_mainContext.reset();
    m_initialized = false;
}

QString CustomerServiceClient::initializeSDK(const Options &options)
{
    if (options.appKey.isEmpty())
        return QStringLiteral("app key is empty");
    if (options.tenantId.isEmpty())
        return QStringLiteral("tenant id is empty");
    if (options.host.isEmpty() || options.serviceAccount.isEmpty())
        return QStringLiteral("no server to reach");
    shutDown();
    m_options = options;
    m_store = std::make_unique<ServiceMessageStore>(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
    m_mainContext = std::make_unique<QObject>();
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("customer service"));
    m_connection = new CustomerServiceConnection(*this, options);
    m_connection->moveToThread(m_thread.get());
    m_thread->start();
    m_initialized = true;

    const std::optional<Kept> kept = keptLogin();
    {
        QMutexLocker locker(&m_lock);
        m_loggedIn = kept.has_value();
        m_login = {kept ? kept->user : QString(), {}, {}};
    }
    if (kept) {
        QMetaObject::invokeMethod(m_connection, [this, kept = *kept] {
            m_connection->login(kept.user, kept.password, true, [this](const QString &error) {
                if (error.startsWith(QLatin1String("the server refused")))
                    forgetLogin();
            });
        });
    }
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
    const QString user = currentUsername();
    return m_store && !user.isEmpty() ? m_store->unreadCount(user, conversationId) : 0;
}

void CustomerServiceClient::markAllMessagesAsRead(const QString &conversationId)
{
    const QString user = currentUsername();
    if (m_store && !user.isEmpty())
        m_store->markAllAsRead(user, conversationId);
}

QList<CustomerServiceClient::Message> CustomerServiceClient::messages(const QString &conversationId) const
{
    const QString user = currentUsername();
    return m_store && !user.isEmpty() ? m_store->messages(user, conversationId) : QList<Message>();
}

QString CustomerServiceClient::blocking(
    const std::function<void(CustomerServiceConnection &, std::function<void(QString)>)> &operation)
{
    if (!m_initialized)
        return QStringLiteral("client is not initialized");
    if (QThread::currentThread() == m_thread.get())
        return QStringLiteral("called on the client's own thread");
    auto outcome = std::make_shared<Outcome>();
    const int timeoutMs = m_timeoutMs;
    QMetaObject::invokeMethod(m_connection, [connection = m_connection, operation, outcome, timeoutMs] {
        connection->setTimeoutMs(timeoutMs);
        operation(*connection, [outcome](const QString &error) {
            QMutexLocker locker(&outcome->lock);
            outcome->done = true;
            outcome->error = error;
            outcome->ready.wakeAll();
        });
    });
    QMutexLocker locker(&outcome->lock);
    // The connection gives up by itself after the time-out; this is a last guard.
    while (!outcome->done) {
        if (!outcome->ready.wait(&outcome->lock, timeoutMs + 5000))
            return QStringLiteral("the server does not answer");
    }
    return outcome->error;
}

QString CustomerServiceClient::registerUser(const QString &userName, const QString &password)
{
    return blocking([userName, password](CustomerServiceConnection &connection, auto done) {
        connection.registerUser(userName, password, done);
    });
}

QString CustomerServiceClient::login(const QString &userName, const QString &password)
{
    const QString error = blocking([userName, password](CustomerServiceConnection &connection, auto done) {
        connection.login(userName, password, false, done);
    });
    if (error.isNull())
        keepLogin(userName, password);
    return error;
}

bool CustomerServiceClient::isLoggedInBefore() const
{
    QMutexLocker locker(&m_lock);
    return m_loggedIn;
}

QString CustomerServiceClient::logout(bool unbindDeviceToken)
{
    const QString error = blocking([unbindDeviceToken](CustomerServiceConnection &connection, auto done) {
        connection.logout(unbindDeviceToken, done);
    });
    if (m_initialized)
        forgetLogin();
    return error;
}

QString CustomerServiceClient::currentUsername() const
{
    QMutexLocker locker(&m_lock);
    return m_loggedIn ? m_login.user : QString();
}

QString CustomerServiceClient::accessToken() const
{
    QMutexLocker locker(&m_lock);
    return m_loggedIn ? m_login.token : QString();
}

CustomerServiceClient::PushOptions CustomerServiceClient::pushOptions() const
{
    QMutexLocker locker(&m_lock);
    return m_login.push;
}

QString CustomerServiceClient::updatePushDisplayStyle(int style)
{
    return blocking([style](CustomerServiceConnection &connection, auto done) {
        connection.updatePushDisplayStyle(style, done);
    });
}

void CustomerServiceClient::keepLogin(const QString &user, const QString &password)
{
    const QJsonObject secret{{QStringLiteral("user"), user}, {QStringLiteral("password"), password}};
    if (!Keychain::setPassword(loginItem, QString::fromUtf8(QJsonDocument(secret).toJson(QJsonDocument::Compact))))
        qWarning("customer service: the log-in cannot be kept in the keychain");
}

void CustomerServiceClient::forgetLogin()
{
    Keychain::remove(loginItem);
    QMutexLocker locker(&m_lock);
    m_loggedIn = false;
    m_login = {};
}

void CustomerServiceClient::setSignedIn(const QString &user, const QString &token, const PushOptions &push)
{
    QMutexLocker locker(&m_lock);
    m_loggedIn = true;
    m_login = {user, token, push};
}

void CustomerServiceClient::received(const Message &message)
{
    dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()), [this, message] {
        const QList<ChatManagerDelegate *> delegates = m_delegates;
        for (ChatManagerDelegate *delegate : delegates) {
            if (!m_delegates.contains(delegate))
                continue;
            if (message.action.isEmpty())
                delegate->messagesDidReceive({message});
            else
                delegate->cmdMessagesDidReceive({message});
        }
    });
}

void CustomerServiceClient::applicationDidEnterBackground()
{
    if (m_connection)
        QMetaObject::invokeMethod(m_connection, [connection = m_connection] { connection->setInactive(true); });
}

void CustomerServiceClient::applicationWillEnterForeground()
{
    if (m_connection)
        QMetaObject::invokeMethod(m_connection, [connection = m_connection] { connection->setInactive(false); });
}
