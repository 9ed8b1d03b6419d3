// Before Qt's headers, which make "signals" a macro: GLib names a struct member so.
#include <libsecret/secret.h>

#include "platform/core/Keychain.h"

#include "platform/core/Gcrypt.h"
#include "platform/core/LazyLibrary.h"

#include <QMutex>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The Secret Service's synchronous calls wait on a main context of their
// own, so no event of the caller's thread runs while they wait. They run on a
// thread of their own and the caller waits for them no longer than
// answerDeadline: a session bus or a store that never answers would hold the
// caller (the main thread, as a rule) for minutes.
//
// The library and the GLib parts it brings are loaded on the first call, not
// by the program loader: most starts never touch a stored secret before the
// first frame.
namespace {

using namespace std::chrono_literals;

constexpr auto answerDeadline = 5s;

QMutex serviceMutex;
QString serviceName = QStringLiteral("Tavoran");

// libsecret; GLib's functions are found through it.
struct SecretFunctions {
    LazyLibrary library{"secret-1", 0};
    TAVORAN_LAZY_FUNCTION(library, secret_password_store_sync)
    TAVORAN_LAZY_FUNCTION(library, secret_password_lookup_sync)
    TAVORAN_LAZY_FUNCTION(library, secret_password_clear_sync)
    TAVORAN_LAZY_FUNCTION(library, secret_password_free)
    TAVORAN_LAZY_FUNCTION(library, g_error_free)
};

SecretFunctions &libsecret()
{
    static SecretFunctions functions;
    return functions;
}

// Without libsecret there is no store: nothing is kept and no item is found.
bool storeLoaded() { return libsecret().library.loaded(); }

const SecretSchema *schema()
{
    static const SecretSchema items = [] {
        SecretSchema made{};
        made.name = "com.tavoran.Password";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &items;
}

// Logs and frees an error of the store; true when there was one.
bool failed(GError *error, const char *doing, const QString &account)
{
    if (!error)
        return false;
    qWarning("keychain: could not %s the item for %s: %s", doing, qPrintable(account), error->message);
    libsecret().g_error_free(error);
    return true;
}

// A call that passed its deadline and has not ended yet: the store is taken
// for hung, and the calls after it fail at once instead of waiting again.
std::atomic<bool> storeHung{false};

// Runs `call` on a thread of its own and waits for it until the deadline;
// nullopt, with a log line, when the store did not answer in time.
template <typename Result>
std::optional<Result> withDeadline(const char *doing, const QString &account, std::function<Result()> call)
{
    if (storeHung) {
        qWarning("keychain: the secret store has not answered an earlier call; could not %s the item for %s", doing,
                 qPrintable(account));
        return std::nullopt;
    }
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<Result> result;
        bool abandoned = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, call = std::move(call)] {
        // libsecret starts libgcrypt itself unless it was started before, and
        // two starts at once leave the library unusable.
        Gcrypt::started();
        Result result = call();
        std::lock_guard lock(outcome->mutex);
        outcome->result = std::move(result);
        if (outcome->abandoned)
            storeHung = false;
        outcome->ended.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    if (!outcome->ended.wait_for(lock, answerDeadline, [&] { return outcome->result.has_value(); })) {
        outcome->abandoned = true;
        storeHung = true;
        qWarning("keychain: the secret store did not answer within %lld s; could not %s the item for %s",
                 static_cast<long long>(answerDeadline.count()), doing, qPrintable(account));
    }
    return std::move(outcome->result);
}

}  // namespace

namespace Keychain {

QString service()
{
    QMutexLocker lock(&serviceMutex);
    return serviceName;
}

void setService(const QString &name)
{
    QMutexLocker lock(&serviceMutex);
    serviceName = name;
}

bool setPassword(const QString &account, const QString &secret)
{
    if (!storeLoaded())
        return false;
    const QByteArray serviceText = service().toUtf8();
    const QByteArray accountText = account.toUtf8();
    return withDeadline<bool>("store", account, [serviceText, accountText, account, secretText = secret.toUtf8()]() mutable {
               const QByteArray label = serviceText + ": " + accountText;
               GError *error = nullptr;
               const bool stored = libsecret().secret_password_store_sync(
                   schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secretText.constData(), nullptr, &error,
                   "service", serviceText.constData(), "account", accountText.constData(), nullptr);
               secretText.fill('\0');
               return !failed(error, "store", account) && stored;
           }).value_or(false);
}

std::optional<QString> password(const QString &account)
{
    if (!storeLoaded())
        return std::nullopt;
    const QByteArray serviceText = service().toUtf8();
    return withDeadline<std::optional<QString>>("read", account, [serviceText, account]() -> std::optional<QString> {
               GError *error = nullptr;
               gchar *found = libsecret().secret_password_lookup_sync(schema(), nullptr, &error, "service",
                                                                      serviceText.constData(), "account",
                                                                      account.toUtf8().constData(), nullptr);
               if (failed(error, "read", account) || !found)
                   return std::nullopt;
               const QString secret = QString::fromUtf8(found);
               libsecret().secret_password_free(found);
               return secret;
           }).value_or(std::nullopt);
}

bool remove(const QString &account)
{
    if (!storeLoaded())
        return false;
    const QByteArray serviceText = service().toUtf8();
    return withDeadline<bool>("remove", account, [serviceText, account] {
               GError *error = nullptr;
               libsecret().secret_password_clear_sync(schema(), nullptr, &error, "service", serviceText.constData(),
                                                      "account", account.toUtf8().constData(), nullptr);
               return !failed(error, "remove", account);
           }).value_or(false);
}

}  // namespace Keychain
