// Before Qt's headers, which make "signals" a macro: GLib names a struct member so.
#include <libsecret/secret.h>

#include "platform/core/Keychain.h"

#include "platform/core/LazyLibrary.h"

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
    const QByteArray label = serviceText + ": " + accountText;
    QByteArray secretText = secret.toUtf8();
    GError *error = nullptr;
    const bool stored = libsecret().secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secretText.constData(), nullptr, &error, "service",
        serviceText.constData(), "account", accountText.constData(), nullptr);
    secretText.fill('\0');
    return !failed(error, "store", account) && stored;
}

std::optional<QString> password(const QString &account)
{
    if (!storeLoaded())
        return std::nullopt;
    GError *error = nullptr;
    gchar *found = libsecret().secret_password_lookup_sync(schema(), nullptr, &error, "service",
                                                           service().toUtf8().constData(), "account",
                                                           account.toUtf8().constData(), nullptr);
    if (failed(error, "read", account) || !found)
        return std::nullopt;
    const QString secret = QString::fromUtf8(found);
    libsecret().secret_password_free(found);
    return secret;
}

bool remove(const QString &account)
{
    if (!storeLoaded())
        return false;
    GError *error = nullptr;
    libsecret().secret_password_clear_sync(schema(), nullptr, &error, "service", service().toUtf8().constData(),
                                           "account", account.toUtf8().constData(), nullptr);
    return !failed(error, "remove", account);
}

}  // namespace Keychain
