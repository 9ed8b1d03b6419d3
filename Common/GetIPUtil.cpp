/*
 * Turns one chosen host into the addresses the app uses. Every base goes through currentHost,
 * which returns the host kept in AppState or deciphers the list and picks one, so all of them name
 * the same host while it stays set.
 */
#include "Common/GetIPUtil.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/EncryptUtil.h"
#include "platform/core/Clock.h"

#include <QMutex>
#include <QStringList>

namespace {

// "127.0.0.1", enciphered with the host-list key.
const char builtInList[] = "plEC237nIkkhvCxHwPteyxL42XYSiabU6Oo47vC1qt0=";

quint16 port(const char *setting, quint16 fallback)
{
    bool ok = false;
    const uint value = qEnvironmentVariable(setting).toUInt(&ok);
    // An unset, non-numeric, zero or too large setting, such as 70000, gives the fallback.
    return ok && value > 0 && value <= 65535 ? quint16(value) : fallback;
}

// The current host, picking one when there is none; null when the list has none.
QString currentHost()
{
    // Held through check and pick, so two threads asking at first use cannot choose different
    // hosts.
    static QMutex pickMutex;
    QMutexLocker lock(&pickMutex);
    AppState *app = AppState::shared();
    const QString host = app->IP;
    if (!host.isEmpty())
        return host;
    const QString list = EncryptUtil::decryptAES(GetIPUtil::builtInHostList(), AppSettings::value(QStringLiteral("hostListKey")));
    const QStringList hosts = list.split(QLatin1Char(','));
    // Splitting gives at least one entry, so the modulo never divides by zero. With three hosts, a
    // random 7 picks index 1.
    const QString picked = hosts.at(int(Random::next() % quint32(hosts.size())));
    if (picked.isEmpty())
        return {};
    app->IP = picked;
    return picked;
}

QString base(quint16 portNumber)
{
    const QString host = currentHost();
    if (host.isEmpty())
        return {};
    return QStringLiteral("http://%1:%2").arg(host).arg(portNumber);
}

}  // namespace

QString GetIPUtil::builtInHostList()
{
    const QString plain = qEnvironmentVariable("TAVORAN_HOST_LIST");
    if (!plain.isEmpty())
        return EncryptUtil::encryptAES(plain, AppSettings::value(QStringLiteral("hostListKey")));
    return QString::fromLatin1(builtInList);
}

QString GetIPUtil::getIP() { return base(port("TAVORAN_API_PORT", 5566)); }

QString GetIPUtil::getImgIP() { return base(port("TAVORAN_IMAGE_PORT", 8888)); }

QString GetIPUtil::getImIp() { return currentHost(); }

quint16 GetIPUtil::chatPort() { return port("TAVORAN_CHAT_PORT", 5222); }
