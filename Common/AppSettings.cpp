/*
 * Looks a deployment setting up by its key and gives its text. value() asks the environment first,
 * then settings.ini in the app data folder, then the built-in table, and stops at the first that
 * answers. Numbers are kept as text as well, so converting and range-checking them is left to the
 * reader of the setting.
 */
#include "Common/AppSettings.h"

#include "platform/core/AppDataFolder.h"

#include <QHash>
#include <QSettings>

namespace {

// The table is built at the first call rather than at program start, so a static initializer in
// another file can already ask for a setting.
const QHash<QString, QString> &defaults()
{
    // Keys are matched exactly, case included. The sharingAppKey entries end in a bundle
    // identifier or "default"; value() does not fall back from one to the other, so the caller has
    // to ask for the second key.
    static const QHash<QString, QString> table{
        {QStringLiteral("hostListKey"), QStringLiteral("Hd7QwKc2RzJp9VbNe3TxUg==")},
        {QStringLiteral("requestTimeoutMs"), QStringLiteral("20000")},
        {QStringLiteral("publicIpDesKey"), QStringLiteral("Qr4%pZt!")},
        {QStringLiteral("publicIpToken"), QStringLiteral("5f08d1a7e39b4c62d80e17fa3c95b46e")},
        {QStringLiteral("publicIpCityHost"), QStringLiteral("pv.sohu.invalid")},
        {QStringLiteral("publicIpInfoHost"), QStringLiteral("ip.info.invalid")},
        {QStringLiteral("publicIpQueryHost"), QStringLiteral("ip.query.invalid")},
        {QStringLiteral("publicIpTimeoutMs"), QStringLiteral("5000")},
        {QStringLiteral("customerServiceAppKey"), QStringLiteral("3281064371892106#hfsvvomusabwaj32844")},
        {QStringLiteral("customerServiceTenantId"), QStringLiteral("96283")},
        {QStringLiteral("customerServiceOrgName"), QStringLiteral("3281064371892106")},
        {QStringLiteral("customerServiceDomain"), QStringLiteral("im.kefu.tavoran.invalid")},
        {QStringLiteral("customerServiceWelcomeHost"), QStringLiteral("kefu.tavoran.invalid")},
        {QStringLiteral("customerServiceApiBase"), QStringLiteral("https://kefu.tavoran.invalid")},
        {QStringLiteral("customerServiceFormOrigin"), QStringLiteral("https://kefu.tavoran.invalid")},
        {QStringLiteral("customerServicePushCertName"), QStringLiteral("apnsCerName")},
        {QStringLiteral("customerServiceGuestPassword"), QStringLiteral("907258")},
        {QStringLiteral("customerServicePasswordStart"), QStringLiteral("8")},
        {QStringLiteral("wechatChatPassword"), QStringLiteral("907258")},
        {QStringLiteral("kefuGuestChatUser"), QStringLiteral("kefuguest")},
        {QStringLiteral("kefuGuestChatPassword"), QStringLiteral("quorblend")},
        {QStringLiteral("kefuAgentAccounts"), QStringLiteral("kefu01")},
        {QStringLiteral("pushAppKey"), QStringLiteral("e4482e6cd697153fa0abd001")},
        {QStringLiteral("pushChannel"), QStringLiteral("App Store")},
        {QStringLiteral("sharingAppKey.com.qvm.Tavoran01"), QStringLiteral("27b0f5e13a4c9")},
        {QStringLiteral("sharingAppKey.com.qvm.Tavoran02"), QStringLiteral("2f61d8b07e5a3")},
        {QStringLiteral("sharingAppKey.com.qvm.ZELK"), QStringLiteral("3d92e4f0b7c61")},
        {QStringLiteral("sharingAppKey.default"), QStringLiteral("2c5e09ab83d16")},
        {QStringLiteral("wechatAppId"), QStringLiteral("wx5a07e3d9f2c1840b")},
        {QStringLiteral("wechatAppSecret"), QStringLiteral("7e6af0cc7e8ac002e83f88ac71c0192b")},
        {QStringLiteral("bundleIdentifier"), QStringLiteral("com.qvm.Tavoran01")},
        {QStringLiteral("appVersion"), QStringLiteral("1.2.5")},
        {QStringLiteral("updatePageHost"), QStringLiteral("update.tavoran.invalid")},
        {QStringLiteral("qrPrefixA"), QStringLiteral("http://qr-a.tavoran.invalid/MakeQRCode.aspx")},
        {QStringLiteral("qrPrefixB"), QStringLiteral("http://qr-b.tavoran.invalid/share/qrcode")},
        {QStringLiteral("qrPrefixC"), QStringLiteral("http://qr-c.tavoran.invalid/qr.aspx")},
        {QStringLiteral("tokenClientCredentials"), QStringLiteral("ivnkkpl:xrnlwqeq72&")},
    };
    return table;
}

}  // namespace

namespace AppSettings {

QString value(const QString &key)
{
    // Dots become underscores because shells do not accept them in variable names:
    // "sharingAppKey.default" is read from TAVORAN_sharingAppKey_default. Two keys that differ
    // only in a dot and an underscore would share one variable.
    const QByteArray env = qgetenv(QByteArray("TAVORAN_" + key.toUtf8()).replace('.', '_'));
    // A variable set to nothing counts as not set, so the environment cannot blank a setting. An
    // empty entry in the file can, since it is still a valid value.
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    // In the INI format an unquoted comma makes the value a list, which toString() below does not
    // give back as text. A value with a comma needs quotes in the file.
    QSettings file(AppDataFolder::file(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QVariant stored = file.value(key);
    if (stored.isValid())
        return stored.toString();
    // An unknown key gives a null string, which toInt() then reads as 0.
    return defaults().value(key);
}

}  // namespace AppSettings
