/*
 * Keeps the customer-service log-in, the local message store and the list of delegates, and hands
 * the work for the server to a CustomerServiceConnection on a thread of its own. Registering,
 * logging in and logging out block the caller until the connection answers, while sends and
 * downloads return at once and complete through the main thread. initializeSDK() has to succeed
 * first. The log-in is read from the keychain when somebody first needs it, or at the start if the
 * store shows earlier use. m_lock guards the log-in state that both threads touch, and m_storeLock
 * the opening of the store.
 */
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/PictureThumbnails.h"

#include "platform/core/AppDataFolder.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Keychain.h"
#include "platform/core/Clock.h"
#include "platform/outside/CustomerServiceConnection.h"
#include "platform/outside/CustomerServiceFiles.h"
#include "platform/outside/ServiceMessageStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QUuid>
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

// No item, text that is not a JSON object and a missing user all give the same answer: nobody is
// kept. A missing password comes back as an empty one.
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
    // Guards done and error. The waiter tests done before it sleeps, so an answer that comes
    // before the wait begins is not lost.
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

// Can be called again and again, as it returns at once when there is no thread. It must not run on
// the client's own thread, which would then wait for itself.
void CustomerServiceClient::shutDown()
{
    if (!m_thread)
        return;
    // A QObject has to be deleted on the thread it lives on. The blocking call makes sure this has
    // happened before quit() ends the event loop that runs it.
    QMetaObject::invokeMethod(
        m_connection, [connection = m_connection] { delete connection; }, Qt::BlockingQueuedConnection);
    m_connection = nullptr;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_mainContext.reset();
    // Their completions went with the connection.
    m_sending.clear();
    m_initialized = false;
    // Nothing reads the kept log-in any more: no reader waits for it.
    QMutexLocker locker(&m_lock);
    m_keptLoginRead = true;
    m_keptLoginAsked = true;
    m_keptLoginReadDone.wakeAll();
}

// Returns an empty string on success and the reason otherwise. The options are checked before
// shutDown(), so a refused call leaves a running client as it was; an accepted one replaces its
// thread, connection and store.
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
    if (m_options.domain.isEmpty())
        m_options.domain = m_options.host;
    {
        QMutexLocker locker(&m_storeLock);
        m_storePath = AppDataFolder::file(QStringLiteral("customer-service.sqlite"));
        // Only dropped here: messageStore() opens the new one when it is first needed.
        m_store.reset();
    }
    m_mainContext = std::make_unique<QObject>();
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("customer service"));
    // Made on the calling thread and moved before the thread starts. From then on the client calls
    // it only on that thread, through invokeMethod() or from work already running there.
    m_connection = new CustomerServiceConnection(*this, m_options);
    m_connection->moveToThread(m_thread.get());
    m_thread->start();
    m_initialized = true;

    QMutexLocker locker(&m_lock);
    // With both flags down, the next call that needs the log-in asks for a new read and waits for
    // it.
    m_keptLoginRead = false;
    m_keptLoginAsked = false;
    // A member who logged in before hears the desk from the start; whoever
    // waits on a read that the last start left unanswered is answered too.
    if (hasBeenUsed() || !m_readWaiters.isEmpty())
        askForKeptLogin();
    return {};
}

ServiceMessageStore *CustomerServiceClient::messageStore() const
{
    // Held while the store is opened, so that two threads asking at once get the same one. Before
    // initializeSDK() has set a path the result is null.
    QMutexLocker locker(&m_storeLock);
    if (!m_store && !m_storePath.isEmpty()) {
        m_store = std::make_unique<ServiceMessageStore>(m_storePath);
        // No send or download of an earlier run goes on: they can be started again.
        m_store->failUnfinishedSends();
        m_store->failUnfinishedDownloads();
    }
    return m_store.get();
}

void CustomerServiceClient::resumeKeptLogin()
{
    // Read before m_lock is taken, so a slow keychain does not hold up code that needs the lock
    // only for a moment.
    const std::optional<Kept> kept = keptLogin();
    {
        QMutexLocker locker(&m_lock);
        // A kept user counts as logged in before the server has agreed: currentUsername() gives
        // the name already, while the token stays empty and isSignedIn() is false until
        // setSignedIn() is called.
        m_loggedIn = kept.has_value();
        m_signedIn = false;
        m_login = {kept ? kept->user : QString(), {}, {}};
        m_keptLoginRead = true;
        m_keptLoginReadDone.wakeAll();
    }
    dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()), [this] { runWaiters(m_readWaiters); });
    if (!kept)
        return;
    // Only a refusal by the server ends the kept log-in; after another error, such as a lost
    // connection, it stays for the next start. The test reads the beginning of the error text, so
    // that wording must stay the same in the connection.
    m_connection->login(kept->user, kept->password, true, [this](const QString &error) {
        if (error.startsWith(QLatin1String("the server refused")))
            forgetLogin();
    });
}

bool CustomerServiceClient::hasBeenUsed() const
{
    // initializeSDK() calls this with m_lock held, so m_storeLock is taken inside m_lock. Code
    // that holds m_storeLock must not go on to take m_lock, or two threads could block each other.
    QMutexLocker locker(&m_storeLock);
    // A file left by an earlier run counts as well as an open store, and looking for it does not
    // create one.
    return m_store || (!m_storePath.isEmpty() && QFile::exists(m_storePath));
}

// The caller holds m_lock, which guards the flag that keeps a second read from being queued.
// Without a connection the flag is left alone, so a later start can still ask.
void CustomerServiceClient::askForKeptLogin() const
{
    if (m_keptLoginAsked || !m_connection)
        return;
    m_keptLoginAsked = true;
    // The keychain may not answer for seconds: it is read on the client's thread.
    QMetaObject::invokeMethod(
        m_connection, [this] { const_cast<CustomerServiceClient *>(this)->resumeKeptLogin(); }, Qt::QueuedConnection);
}

// The caller holds m_lock; wait() gives it up while it sleeps, which lets resumeKeptLogin() store
// its result. On the client's thread this must not be called before the read is done, as the read
// runs there.
void CustomerServiceClient::awaitKeptLogin() const
{
    // Asked on each wake: the client may have started again meanwhile and
    // forgotten the read it was asked for.
    while (!m_keptLoginRead) {
        askForKeptLogin();
        m_keptLoginReadDone.wait(&m_lock);
    }
}

// The work runs inside this call when the read is already done, and otherwise later from
// runWaiters(), so callers must be ready for both.
void CustomerServiceClient::whenKeptLoginRead(QObject *context, std::function<void()> work)
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_keptLoginRead) {
            askForKeptLogin();
            m_readWaiters.append({QPointer<QObject>(context), std::move(work)});
            return;
        }
    }
    // Runs after m_lock is released: the work may call currentUsername(), which takes the same
    // non-recursive mutex.
    work();
}

void CustomerServiceClient::runWaiters(Waiters &waiters)
{
    // The list is emptied before the first call, so work that adds a waiter adds it for the next
    // round and no entry runs twice.
    for (const auto &[context, work] : std::exchange(waiters, {})) {
        // Work runs only for a context that was given and still exists.
        if (context)
            work();
    }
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

// A delegate added twice still hears each event once. The list does not own its delegates, so one
// must be removed before it is deleted.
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
    // May block until the keychain has been read, as do the other calls here that begin with the
    // current user.
    const QString user = currentUsername();
    ServiceMessageStore *store = messageStoreFor(user);
    return store ? store->unreadCount(user, conversationId) : 0;
}

void CustomerServiceClient::markAllMessagesAsRead(const QString &conversationId)
{
    const QString user = currentUsername();
    if (ServiceMessageStore *store = messageStoreFor(user))
        store->markAllAsRead(user, conversationId);
}

QList<CustomerServiceClient::Message> CustomerServiceClient::messages(const QString &conversationId) const
{
    const QString user = currentUsername();
    ServiceMessageStore *store = messageStoreFor(user);
    return store ? store->messages(user, conversationId) : QList<Message>();
}

// Runs the operation on the client's thread and holds the caller until its callback brings an
// error text or the wait runs out. A call from the client's own thread is refused, because the
// queued operation could not start while that thread waits.
QString CustomerServiceClient::blocking(
    const std::function<void(CustomerServiceConnection &, std::function<void(QString)>)> &operation)
{
    if (!m_initialized)
        return QStringLiteral("client is not initialized");
    if (QThread::currentThread() == m_thread.get())
        return QStringLiteral("called on the client's own thread");
    {
        // An operation comes after the kept log-in's read, which would
        // otherwise undo a log-in or log-out made before it.
        QMutexLocker locker(&m_lock);
        awaitKeptLogin();
    }
    // Shared rather than kept on the stack: when the last guard has let the caller go, a late
    // answer still writes here.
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
        // With m_timeoutMs at 20000, a wait ends after 25000 ms, which leaves the connection 5
        // seconds to report its own time-out first. A wake-up without an answer starts the wait
        // anew.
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
    // Success is a null string, not just an empty one, so the connection must report it with
    // QString() or the log-in is not kept.
    if (error.isNull())
        keepLogin(userName, password);
    return error;
}

bool CustomerServiceClient::isLoggedInBefore() const
{
    QMutexLocker locker(&m_lock);
    awaitKeptLogin();
    return m_loggedIn;
}

QString CustomerServiceClient::logout(bool unbindDeviceToken)
{
    const QString error = blocking([unbindDeviceToken](CustomerServiceConnection &connection, auto done) {
        connection.logout(unbindDeviceToken, done);
    });
    // The log-in is forgotten whatever the server answered: after a failed log-out nobody is
    // logged in here either, and the error only informs the caller.
    if (m_initialized)
        forgetLogin();
    return error;
}

QString CustomerServiceClient::currentUsername() const
{
    QMutexLocker locker(&m_lock);
    awaitKeptLogin();
    return m_loggedIn ? m_login.user : QString();
}

QString CustomerServiceClient::accessToken() const
{
    QMutexLocker locker(&m_lock);
    awaitKeptLogin();
    return m_loggedIn ? m_login.token : QString();
}

// Stricter than being logged in, which a name from the keychain is enough for: this also needs
// setSignedIn() to have been called since.
bool CustomerServiceClient::isSignedIn() const
{
    QMutexLocker locker(&m_lock);
    awaitKeptLogin();
    return m_loggedIn && m_signedIn;
}

void CustomerServiceClient::whenSignedIn(QObject *context, std::function<void()> work)
{
    // Runs the work inside this call if it can. Otherwise the work waits through failed log-ins
    // until one succeeds.
    if (isSignedIn())
        return work();
    m_signInWaiters.append({QPointer<QObject>(context), std::move(work)});
}

void CustomerServiceClient::runSignInWaiters()
{
    // Asked again because this runs some time after setSignedIn() queued it. If a log-out came in
    // between, the waiters stay in the list for the next sign-in.
    if (isSignedIn())
        runWaiters(m_signInWaiters);
}

CustomerServiceClient::PushOptions CustomerServiceClient::pushOptions() const
{
    QMutexLocker locker(&m_lock);
    awaitKeptLogin();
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
    // Opened from the first log-in on: a later start that finds the store
    // resumes the kept log-in at once.
    messageStore();
    const QJsonObject secret{{QStringLiteral("user"), user}, {QStringLiteral("password"), password}};
    // A failure costs only the resuming at a later start; the present session goes on.
    if (!Keychain::setPassword(loginItem, QString::fromUtf8(QJsonDocument(secret).toJson(QJsonDocument::Compact))))
        qWarning("customer service: the log-in cannot be kept in the keychain");
}

// Comes from the thread that logs out and also, after a refusal, from the connection's callback,
// so the fields are cleared under the lock.
void CustomerServiceClient::forgetLogin()
{
    Keychain::remove(loginItem);
    QMutexLocker locker(&m_lock);
    m_loggedIn = false;
    m_signedIn = false;
    m_login = {};
}

void CustomerServiceClient::setSignedIn(const QString &user, const QString &token, const PushOptions &push)
{
    {
        // The user, the token and both flags change under one lock, so no reader finds the new
        // user with the old token. It is released before the waiters are queued, as they take it
        // again in isSignedIn().
        QMutexLocker locker(&m_lock);
        m_loggedIn = true;
        m_signedIn = true;
        m_login = {user, token, push};
    }
    dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()), [this] { runSignInWaiters(); });
}

void CustomerServiceClient::toDelegates(std::function<void(ChatManagerDelegate &)> call)
{
    dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()), [this, call = std::move(call)] {
        // A delegate may add or remove delegates while it is called, so the loop walks a copy and
        // checks the real list each time. If A removes B during its call, B is skipped; a delegate
        // added meanwhile hears the next event.
        const QList<ChatManagerDelegate *> delegates = m_delegates;
        for (ChatManagerDelegate *delegate : delegates) {
            if (m_delegates.contains(delegate))
                call(*delegate);
        }
    });
}

void CustomerServiceClient::received(const Message &message)
{
    toDelegates([message](ChatManagerDelegate &delegate) {
        // A message with an action is a command and goes to its own callback.
        if (message.action.isEmpty())
            delegate.messagesDidReceive({message});
        else
            delegate.cmdMessagesDidReceive({message});
    });
    // What a row shows comes as the message does: a picture's or a video's
    // thumbnail, a voice's file; the delegates hear when it is here.
    const int kind = message.body.kind;
    // Commands and the other kinds bring no file to fetch.
    if (!message.action.isEmpty() || (kind != Message::Image && kind != Message::Video && kind != Message::Voice))
        return;
    // For a picture or a video the flag is true and only the thumbnail is fetched; for a voice it
    // is false and download() gets the file itself. No completion is passed, so only the delegates
    // hear of it.
    dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()), [this, message, thumbnail = kind != Message::Voice] {
        download(message, thumbnail, nullptr, {});
    });
}

void CustomerServiceClient::statusChanged(const Message &message)
{
    toDelegates([message](ChatManagerDelegate &delegate) { delegate.messageStatusDidChange(message); });
}

void CustomerServiceClient::readAcked(const Message &message)
{
    toDelegates([message](ChatManagerDelegate &delegate) { delegate.messagesDidRead({message}); });
}

QList<CustomerServiceClient::Message> CustomerServiceClient::loadMessages(const QString &conversationId,
                                                                          const QString &beforeId, int count,
                                                                          QString *error) const
{
    const QString user = currentUsername();
    std::optional<QList<Message>> page;
    if (ServiceMessageStore *store = messageStoreFor(user))
        page = store->page(user, conversationId, beforeId, count);
    // A page clears the error even when it is empty. Without a page, an empty user name tells a
    // missing log-in from a beforeId that was not found.
    if (error)
        *error = page ? QString() : (user.isEmpty() ? QStringLiteral("not logged in") : QStringLiteral("no such message"));
    return page.value_or(QList<Message>());
}

bool CustomerServiceClient::deleteMessage(const QString &conversationId, const QString &messageId)
{
    const QString user = currentUsername();
    ServiceMessageStore *store = messageStoreFor(user);
    // Removes the local record only; nothing is sent to the server.
    return store && store->remove(user, conversationId, messageId);
}

bool CustomerServiceClient::updateMessage(const Message &message)
{
    const QString user = currentUsername();
    ServiceMessageStore *store = messageStoreFor(user);
    // Writes back ext alone: changes to other fields of the message are not stored.
    return store && store->updateExt(user, message.messageId, message.ext);
}

CustomerServiceClient::Message CustomerServiceClient::outgoing(const QString &to) const
{
    Message message;
    // The id is made here, before the server knows the message, because the store and m_sending
    // need it as a key from the start.
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.conversationId = to;
    message.from = currentUsername();
    message.to = to;
    message.direction = Message::Direction::Send;
    message.timestamp = Clock::nowMs();
    message.status = Message::Status::Pending;
    message.isRead = true;
    return message;
}

CustomerServiceClient::Message CustomerServiceClient::textMessage(const QString &text, const QString &to,
                                                                  const QJsonObject &ext) const
{
    Message message = outgoing(to);
    message.body.text = text;
    message.ext = ext;
    return message;
}

CustomerServiceClient::Message CustomerServiceClient::controlMessage(const QString &text, const QString &to,
                                                                     const QString &ctrlType,
                                                                     const QJsonObject &ctrlArgs) const
{
    // The control travels in ext, beside the ordinary text: type T with arguments A gives
    // {"weichat": {"ctrlType": T, "ctrlArgs": A}}.
    return textMessage(text, to,
                       {{QStringLiteral("weichat"),
                         QJsonObject{{QStringLiteral("ctrlType"), ctrlType}, {QStringLiteral("ctrlArgs"), ctrlArgs}}}});
}

CustomerServiceClient::Message CustomerServiceClient::imageMessage(const QByteArray &data, const QString &displayName,
                                                                   const QString &to) const
{
    Message message = outgoing(to);
    message.body.kind = Message::Image;
    message.body.text = displayName;
    message.body.displayName = displayName;
    message.body.fileLength = data.size();
    // An empty path means the picture could not be kept. The message is still returned, with its
    // status set to failed and without a thumbnail.
    message.body.localPath = CustomerServiceFiles::keep(message.messageId, data);
    message.body.downloadStatus = message.body.localPath.isEmpty() ? Message::DownloadFailed : Message::Downloaded;
    if (!message.body.localPath.isEmpty()) {
        message.body.thumbnailLocalPath = PictureThumbnails::fileOf(message.messageId);
        PictureThumbnails::prepare(message.messageId, message.body.localPath);
    }
    // The thumbnail is made from the kept picture, so it shares the picture's fate.
    message.body.thumbnailDownloadStatus = message.body.downloadStatus;
    return message;
}

CustomerServiceClient::Message CustomerServiceClient::imageMessage(const QImage &picture, const QString &to) const
{
    // The picture is encoded in memory as JPEG, which has no transparency, and then takes the same
    // way as picture data handed in directly.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);
    return imageMessage(data, QStringLiteral("image.jpg"), to);
}

CustomerServiceClient::Message CustomerServiceClient::commandMessage(const QString &action, const QString &to,
                                                                     const QJsonObject &ext) const
{
    Message message = outgoing(to);
    message.action = action;
    message.ext = ext;
    return message;
}

// Builds a message that looks as if it had come from the other side. It is neither stored nor
// shown to the delegates here; that is left to the caller.
CustomerServiceClient::Message CustomerServiceClient::localReceivedMessage(const QString &text, const QString &from,
                                                                           const QString &conversationId,
                                                                           const QJsonObject &ext)
{
    Message message;
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.conversationId = conversationId;
    message.from = from;
    message.to = conversationId;
    message.direction = Message::Direction::Receive;
    message.timestamp = Clock::nowMs();
    message.status = Message::Status::Succeed;
    message.body.text = text;
    message.ext = ext;
    return message;
}

// A send without a user or an id fails, and one whose id is already under way is turned away; the
// rest are stored, queued to the connection and given a time limit. The early exits also report
// through mainAsync(), so the caller meets one order of events.
void CustomerServiceClient::sendMessage(const Message &message, QObject *context, MessageCompletion completion)
{
    Message sending = message;
    sending.direction = Message::Direction::Send;
    sending.status = Message::Status::Pending;
    const QString user = currentUsername();
    const auto finish = [this, guard = QPointer<QObject>(context), hasContext = context != nullptr,
                         completion = std::move(completion)](const Message &outcome, const QString &error,
                                                             quint64 serial) {
        // m_sending holds the serial of the latest send for each id. If a message went out as 4
        // and again as 5, a late outcome of 4 leaves the entry of 5 in place. The early exits pass
        // 0 and so leave a send under way alone.
        if (m_sending.value(outcome.messageId) == serial)
            m_sending.remove(outcome.messageId);
        // hasContext tells a caller that gave no context, who is still answered, from one whose
        // context has been deleted since, who is not.
        if (completion && (!hasContext || guard))
            completion(outcome, error);
    };
    if (!m_initialized || user.isEmpty() || sending.messageId.isEmpty()) {
        sending.status = Message::Status::Failed;
        dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()),
                            [finish, sending] { finish(sending, QStringLiteral("not logged in"), 0); });
        return;
    }
    if (m_sending.contains(sending.messageId)) {
        // Once is enough: the send under way reports the outcome.
        std::optional<Message> current = messageStoreFor(user)->message(user, sending.messageId);
        // Reports the message as the store has it now, or as it was handed in when the store does
        // not hold it, as with a command.
        dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()),
                            [finish, now = current.value_or(message)] {
                                finish(now, QStringLiteral("a send of this message is under way"), 0);
                            });
        return;
    }
    sending.from = user;
    // Commands are not kept; a resent message keeps its one record.
    ServiceMessageStore *store = messageStoreFor(user);
    if (sending.action.isEmpty() && store->add(user, sending) == ServiceMessageStore::Addition::Known)
        store->update(user, sending);
    const quint64 serial = ++m_sendSerial;
    m_sending.insert(sending.messageId, serial);
    // Taken here because the callback runs on the client's thread, where m_mainContext must not be
    // read while shutDown() may be resetting it.
    QPointer<QObject> main(m_mainContext.get());
    QMetaObject::invokeMethod(m_connection, [connection = m_connection, sending, serial, finish, main] {
        connection->send(sending, serial, [finish, serial, main](const Message &outcome, const QString &error) {
            dispatch::mainAsync(main, [finish, outcome, error, serial] { finish(outcome, error, serial); });
        });
    });
    // The timer is not cancelled when the send succeeds. The serial goes along so that a late call
    // can be told from a newer send of the same message.
    dispatch::mainAfter(m_timeoutMs, m_mainContext.get(), [this, id = sending.messageId, serial] {
        QMetaObject::invokeMethod(m_connection, [connection = m_connection, id, serial] {
            connection->failSend(id, serial, QStringLiteral("the desk did not answer in time"));
        });
    });
}

void CustomerServiceClient::downloadAttachment(const Message &message, QObject *context, MessageCompletion completion)
{
    download(message, false, context, std::move(completion));
}

void CustomerServiceClient::downloadThumbnail(const Message &message, QObject *context, MessageCompletion completion)
{
    download(message, true, context, std::move(completion));
}

void CustomerServiceClient::download(const Message &message, bool thumbnail, QObject *context,
                                     MessageCompletion completion)
{
    const auto finish = [this, guard = QPointer<QObject>(context), hasContext = context != nullptr,
                         completion = std::move(completion)](const Message &outcome, const QString &error) {
        // The delegates hear of success and failure alike, even when the caller's context has
        // gone; only the completion depends on it.
        for (ChatManagerDelegate *delegate : QList<ChatManagerDelegate *>(m_delegates)) {
            if (m_delegates.contains(delegate))
                delegate->messageAttachmentStatusDidChange(outcome, error);
        }
        if (completion && (!hasContext || guard))
            completion(outcome, error);
    };
    Message downloading = message;
    (thumbnail ? downloading.body.thumbnailDownloadStatus : downloading.body.downloadStatus) = Message::Downloading;
    const QString user = currentUsername();
    if (!m_initialized || user.isEmpty()) {
        (thumbnail ? downloading.body.thumbnailDownloadStatus : downloading.body.downloadStatus) =
            Message::DownloadFailed;
        dispatch::mainAsync(QPointer<QObject>(m_mainContext.get()),
                            [finish, downloading] { finish(downloading, QStringLiteral("not logged in")); });
        return;
    }
    // Written before the work is queued, so that messages read meanwhile already show the
    // download. The stored path is the one the message came with.
    messageStoreFor(user)->updateDownload(user, downloading.messageId, thumbnail, Message::Downloading,
                                          thumbnail ? downloading.body.thumbnailLocalPath : downloading.body.localPath);
    QPointer<QObject> main(m_mainContext.get());
    QMetaObject::invokeMethod(m_connection, [connection = m_connection, downloading, thumbnail, finish, main] {
        connection->download(downloading, thumbnail, [finish, main](const Message &outcome, const QString &error) {
            dispatch::mainAsync(main, [finish, outcome, error] { finish(outcome, error); });
        });
    });
}

void CustomerServiceClient::applicationDidEnterBackground()
{
    // Before initializeSDK() and after shutDown() there is no connection to tell.
    if (m_connection)
        QMetaObject::invokeMethod(m_connection, [connection = m_connection] { connection->setInactive(true); });
}

void CustomerServiceClient::applicationWillEnterForeground()
{
    // Queued in the same way as the move to the background, so quick switches reach the connection
    // in the order they happened.
    if (m_connection)
        QMetaObject::invokeMethod(m_connection, [connection = m_connection] { connection->setInactive(false); });
}
