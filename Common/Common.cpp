/*
 * Signs the member out, tells whether one is signed in, names the device, and makes the digests,
 * DES texts and rounded number texts that other code uses. A forced sign-out clears the
 * UserManager fields through loginQuit(), which also queues the service desk's log-out in the
 * background, and then runs the installed hook. The DES functions share one helper that checks the
 * key and limits the output, and they report a failure as a null string.
 */
#include "Common/Common.h"

#include "Common/AppHooks.h"
#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/core/Crypto.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/outside/CustomerServiceClient.h"

#include <QHash>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <optional>

void Common::loginQuit()
{
    UserManager *user = UserManager::sharedUser();
    user->setAccessToken({});
    user->setSessionToken({});
    user->setMemberid({});
    user->setIsRoomOwner({});
    user->setGuid({});
    AppState::shared()->state = 10;
    logOutOfServiceDesk();
}

void Common::logOutOfServiceDesk()
{
    // The caller does not wait: loginQuit() returns, and the forced sign-out's hook may run,
    // before the log-out is done. The block captures nothing, so it depends on no object of the
    // caller.
    dispatch::globalAsync([] {
        CustomerServiceClient &client = CustomerServiceClient::shared();
        if (client.isLoggedInBefore())
            client.logout(true);
    });
}

void Common::forcedSignOut()
{
    // Must come before the hook, so that the tab root it rebuilds already finds no member signed
    // in.
    loginQuit();
    if (const AppHooks::Action &rest = AppHooks::installed().afterForcedSignOut)
        rest();
}

// The guid alone decides; tokens or a member id without it do not count as signed in.
bool Common::userIsLogin() { return !UserManager::sharedUser()->guid().isEmpty(); }

QString Common::iphoneTypeFor(const QString &machine)
{
    // The table is written by model name, with several identifiers to a name, and turned round
    // once into a lookup by identifier: "iPhone3,2" finds "iPhone4".
    static const QHash<QString, QString> models = [] {
        const QList<std::pair<QStringList, QString>> table{
            {{"iPhone1,1"}, "iPhone2G"},
            {{"iPhone1,2"}, "iPhone3G"},
            {{"iPhone2,1"}, "iPhone3GS"},
            {{"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone4"},
            {{"iPhone4,1"}, "iPhone4S"},
            {{"iPhone5,1", "iPhone5,2"}, "iPhone5"},
            {{"iPhone5,3", "iPhone5,4"}, "iPhone5c"},
            {{"iPhone6,1", "iPhone6,2"}, "iPhone5s"},
            {{"iPhone7,1"}, "iPhone6Plus"},
            {{"iPhone7,2"}, "iPhone6"},
            {{"iPhone8,1"}, "iPhone6s"},
            {{"iPhone8,2"}, "iPhone6sPlus"},
            {{"iPhone8,4"}, "iPhoneSE"},
            {{"iPhone9,1"}, "iPhone7"},
            {{"iPhone9,2"}, "iPhone7Plus"},
            {{"iPod1,1"}, "iPodTouch1G"},
            {{"iPod2,1"}, "iPodTouch2G"},
            {{"iPod3,1"}, "iPodTouch3G"},
            {{"iPod4,1"}, "iPodTouch4G"},
            {{"iPod5,1"}, "iPodTouch5G"},
            {{"iPad1,1"}, "iPad1G"},
            {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad2"},
            {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPadMini1G"},
            {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad3"},
            {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad4"},
            {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPadAir"},
            {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPadMini2G"},
            {{"i386", "x86_64"}, "iPhoneSimulator"},
        };
        QHash<QString, QString> byIdentifier;
        for (const auto &[identifiers, name] : table)
            for (const QString &identifier : identifiers)
                byIdentifier.insert(identifier, name);
        return byIdentifier;
    }();
    // The second argument is the fallback, so "arm64", which is not in the table, comes back as
    // "arm64".
    return models.value(machine, machine);
}

QString Common::iphoneType() { return iphoneTypeFor(QSysInfo::currentCpuArchitecture()); }

QString Common::randomUUID()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        return {};
    // Stable for this device and app, like a vendor identifier.
    const QUuid vendor = QUuid::createUuidV5(QUuid(), QByteArrayLiteral("Tavoran:") + machine);
    return QStringLiteral("%1+%2").arg(QSysInfo::productVersion(),
                                       vendor.toString(QUuid::WithoutBraces).toUpper());
}

QString Common::md5(const QString &text) { return QString::fromLatin1(Crypto::md5(text.toUtf8()).toHex()); }

QString Common::memberServicePassword(const QString &userName)
{
    constexpr int length = 6;
    // An md5 has 32 hex digits and six are taken, so the start must lie in 0 to 26 for mid() to
    // give all six. A setting of 40 is cut to 26, and one that is no number counts as 0.
    const int start = std::clamp(AppSettings::value(QStringLiteral("customerServicePasswordStart")).toInt(), 0, 32 - length);
    // Lower-casing first gives one result however the name was typed, since md5 differs for "Ann"
    // and "ann".
    return md5(userName.toLower()).mid(start, length);
}

namespace {

const int desOutputLimit = 1024;

std::optional<QByteArray> des(Crypto::Direction direction, const QByteArray &key, const QByteArray &iv,
                              const QByteArray &data)
{
    // DES takes a key of 8 bytes. The count is of UTF-8 bytes, not characters, so three Chinese
    // characters (9 bytes) are enough and left(8) cuts into the third.
    if (key.size() < 8)
        return std::nullopt;
    auto out = Crypto::cbc(Crypto::Cipher::Des, direction, key.left(8), iv, data);
    // The limit holds for both directions. A longer result is refused whole rather than cut short.
    if (!out || out->size() > desOutputLimit)
        return std::nullopt;
    return out;
}

// Both directions must use the same IV. With another one, the first 8 bytes of texts enciphered
// earlier would decrypt wrongly.
const QByteArray fixedIv = QByteArray::fromHex("0a1b2c3d4e5f6071");

}  // namespace

QString Common::encryptUseDES(const QString &text, const QString &key)
{
    const auto out = des(Crypto::Direction::Encrypt, key.toUtf8(), fixedIv, text.toUtf8());
    return out ? Strings::base64(*out) : QString();
}

QString Common::decryptUseDES(const QString &text, const QString &key)
{
    const auto out = des(Crypto::Direction::Decrypt, key.toUtf8(), fixedIv, Strings::fromBase64Lenient(text));
    return out ? QString::fromUtf8(*out) : QString();
}

QString Common::encryptWithContent(const QString &text, int type, const QString &key)
{
    // Cut here because the same bytes also serve as the IV, which must be one 8-byte DES block. A
    // shorter key is refused in des() and gives a null string.
    const QByteArray keyBytes = key.toUtf8().left(8);
    if (type == 1) {
        const auto out = des(Crypto::Direction::Decrypt, keyBytes, keyBytes, Strings::fromBase64Lenient(text));
        return out ? QString::fromUtf8(*out) : QString();
    }
    const auto out = des(Crypto::Direction::Encrypt, keyBytes, keyBytes, text.toUtf8());
    return out ? Strings::base64(*out) : QString();
}

namespace {

QString decimalString(double value, int places)
{
    const QString first = QString::asprintf("%.*lf", places, value);
    return QString::asprintf("%.*lf", places, first.toDouble());
}

}  // namespace

QString oneDecimalString(double value) { return decimalString(value, 1); }
QString twoDecimalString(double value) { return decimalString(value, 2); }
