// Before Qt's headers, which make "signals" a macro: GLib names a struct member so.
#include <libsecret/secret.h>

#include "platform/core/Keychain.h"

#include <QLibrary>
#include <QMutex>

// The Secret Service's synchronous calls wait on a main context of their
// own, so no event of the caller's thread runs while they wait.
//
// The library and the GLib parts it brings are loaded on the first call, not
// by the program loader: most starts never touch a stored secret before the
// first frame.
namespace {

QMutex serviceMutex;
QString serviceName = QStringLiteral("Tavoran");

struct SecretStore {
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) freePassword = nullptr;
    decltype(&g_error_free) freeError = nullptr;

    bool loaded() const { return store && lookup && clear && freePassword && freeError; }
};

// The store's functions; none when the library cannot be loaded.
const SecretStore &secretStore()
{
    static const SecretStore functions = [] {
        QLibrary library(QStringLiteral("secret-1"), 0);
        SecretStore found;
        if (!library.load()) {
            qWarning("keychain: the secret store library could not be loaded: %s", qPrintable(library.errorString()));
            return found;
        }
        // Symbols of the libraries it needs (GLib's) are found through it.
        found.store = reinterpret_cast<decltype(found.store)>(library.resolve("secret_password_store_sync"));
        found.lookup = reinterpret_cast<decltype(found.lookup)>(library.resolve("secret_password_lookup_sync"));
        found.clear = reinterpret_cast<decltype(found.clear)>(library.resolve("secret_password_clear_sync"));
        found.freePassword = reinterpret_cast<decltype(found.freePassword)>(library.resolve("secret_password_free"));
        found.freeError = reinterpret_cast<decltype(found.freeError)>(library.resolve("g_error_free"));
        if (!found.loaded())
            qWarning("keychain: the secret store library lacks a function this program calls");
        return found;
    }();
    return functions;
}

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
    secretStore().freeError(error);
    return true;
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
    const QByteArray serviceText = service().toUtf8();
    const QByteArray accountText = account.toUtf8();
    const QByteArray label = serviceText + ": " + accountText;
    const SecretStore &store = secretStore();
    if (!store.loaded())
        return false;
    QByteArray secretText = secret.toUtf8();
    GError *error = nullptr;
    const bool stored = store.store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   secretText.constData(), nullptr, &error, "service",
                                                   serviceText.constData(), "account", accountText.constData(),
                                                   nullptr);
    secretText.fill('\0');
    return !failed(error, "store", account) && stored;
}

std::optional<QString> password(const QString &account)
{
    const SecretStore &store = secretStore();
    if (!store.loaded())
        return std::nullopt;
    GError *error = nullptr;
    gchar *found = store.lookup(schema(), nullptr, &error, "service", service().toUtf8().constData(),
                                               "account", account.toUtf8().constData(), nullptr);
    if (failed(error, "read", account) || !found)
        return std::nullopt;
    const QString secret = QString::fromUtf8(found);
    store.freePassword(found);
    return secret;
}

bool remove(const QString &account)
{
    const SecretStore &store = secretStore();
    if (!store.loaded())
        return false;
    GError *error = nullptr;
    store.clear(schema(), nullptr, &error, "service", service().toUtf8().constData(), "account",
                               account.toUtf8().constData(), nullptr);
    return !failed(error, "remove", account);
}

}  // namespace Keychain
