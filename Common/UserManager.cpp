#include "Common/UserManager.h"

#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Keychain.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/SessionBusProbe.h"

#include <QJsonValue>

#include <QSet>

namespace {

const QString archiveKey = QStringLiteral("usermanager");
const QString logoKey = QStringLiteral("user_logo");
const QString memberKey = QStringLiteral("memberid");
// The archive's entry naming the secret fields set and held in the keychain.
const QString inKeychainKey = QStringLiteral("inKeychain");

// Bearer credentials, the session id and the password live in the keychain, never in the archive.
const QSet<QString> &secretFields()
{
    static const QSet<QString> fields{QStringLiteral("password"), QStringLiteral("guid"), QStringLiteral("accessToken"),
                                      QStringLiteral("SessionToken")};
    return fields;
}

// How long the session bus may take to answer before the secrets are left unread.
constexpr int busProbeDeadlineMs = 3000;

UserManager *instance = nullptr;

}  // namespace

const QStringList &UserManager::fieldNames()
{
    static const QStringList names{
#define USER_MANAGER_NAME(name, setter) QStringLiteral(#name),
        USER_MANAGER_FIELDS(USER_MANAGER_NAME)
#undef USER_MANAGER_NAME
    };
    return names;
}

UserManager *UserManager::sharedUser()
{
    static QMutex creation;
    QMutexLocker lock(&creation);
    if (!instance) {
        instance = new UserManager;
        instance->restore();
    }
    return instance;
}

void UserManager::resetForTesting()
{
    MemberRequests::memberChanged();
    delete instance;
    instance = nullptr;
    UserDefaults::standard().reload();
}

struct UserManager::SecretsRead {
    bool reached = false;  // the bus answered and the keychain was asked
    QVariantMap found;     // field -> secret
    QSet<QString> moved;   // the archived secrets the keychain kept
};

void UserManager::restore()
{
    const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(archiveKey));
    if (!archived)
        return;
    // The archive names the secrets set: an item a failed removal left behind
    // (a locked keyring at sign-out) is removed, not restored. An archive of
    // an earlier version names none, and may hold the secrets themselves:
    // they move to the keychain, and once it has been asked the archive is
    // written again without them, naming those it kept.
    const bool namesSecrets = archived->contains(inKeychainKey);
    const QStringList held = archived->value(inKeychainKey).toStringList();
    QStringList reading, removing;
    for (const QString &field : fieldNames()) {
        if (!secretFields().contains(field)) {
            if (archived->contains(field))
                m_fields.insert(field, archived->value(field).toString());
        } else if (namesSecrets && !held.contains(field)) {
            removing << field;
        } else if (!namesSecrets && archived->contains(field)) {
            m_fields.insert(field, archived->value(field).toString());
            m_archivedSecrets.insert(field, archived->value(field));
        } else {
            reading << field;
            m_inKeychain.insert(field);
            if (!namesSecrets)
                m_candidates.insert(field);
        }
    }
    if (!reading.isEmpty() || !removing.isEmpty() || !m_archivedSecrets.isEmpty())
        readSecrets(reading, removing);
}

void UserManager::readSecrets(const QStringList &reading, const QStringList &removing)
{
    m_restored = false;
    SessionBusProbe::ask(busProbeDeadlineMs, *this, [this, reading, removing](bool answered) {
        if (!answered) {
            qWarning("member record: the session bus does not answer; the keychain is not read");
            return secretsRead({});
        }
        // What was set meanwhile is in the queue already and stays as set.
        const auto untouched = [this](QStringList fields) {
            fields.removeIf([this](const QString &field) { return m_setWhileReading.contains(field); });
            return fields;
        };
        m_keychain.async(
            this,
            [reading = untouched(reading), removing = untouched(removing), moving = m_archivedSecrets] {
                SecretsRead read{true, {}, {}};
                for (const QString &field : removing)
                    Keychain::remove(field);
                for (const QString &field : reading)
                    if (const auto secret = Keychain::password(field))
                        read.found.insert(field, *secret);
                for (auto it = moving.cbegin(); it != moving.cend(); ++it)
                    if (Keychain::setPassword(it.key(), it.value().toString()))
                        read.moved.insert(it.key());
                return read;
            },
            [this](const SecretsRead &read) { secretsRead(read); });
    });
}

void UserManager::secretsRead(const SecretsRead &read)
{
    for (auto it = read.found.cbegin(); it != read.found.cend(); ++it)
        if (!m_setWhileReading.contains(it.key()))
            m_fields.insert(it.key(), it.value());
    bool changed = false;
    if (read.reached) {
        for (const QString &field : std::as_const(m_candidates))
            changed |= !read.found.contains(field) && m_inKeychain.remove(field);
        // A secret the keychain refused stays for this run only, as a refused write does.
        for (auto it = m_archivedSecrets.cbegin(); it != m_archivedSecrets.cend(); ++it) {
            if (read.moved.contains(it.key()))
                m_inKeychain.insert(it.key());
            else
                qWarning("member record: the keychain did not keep the %s of the earlier record; it is not there at "
                         "the next start",
                         qPrintable(it.key()));
        }
        changed |= !m_archivedSecrets.isEmpty();
        m_archivedSecrets.clear();
    }
    m_candidates.clear();
    m_setWhileReading.clear();
    m_restored = true;
    if (changed)
        store();
    emit restored();
}

void UserManager::whenRestored(QObject *context, std::function<void()> then)
{
    if (m_restored)
        return then();
    connect(this, &UserManager::restored, context, [then = std::move(then)] { then(); }, Qt::SingleShotConnection);
}

QString UserManager::value(const QString &field) const { return m_fields.value(field).toString(); }

void UserManager::setValue(const QString &key, const QString &v)
{
    if (key == logoKey) {
        if (v.isEmpty())
            m_fields.remove(QStringLiteral("userlogo"));
        else
            m_fields.insert(QStringLiteral("userlogo"), GetIPUtil::getImgIP() + v);
        store();
        return;
    }
    if (!fieldNames().contains(key))
        return;
    if (key == memberKey && v != value(key))
        MemberRequests::memberChanged();
    if (v.isNull())
        m_fields.remove(key);
    else
        m_fields.insert(key, v);
    if (secretFields().contains(key)) {
        if (!m_restored)
            m_setWhileReading.insert(key);
        m_archivedSecrets.remove(key);
        m_candidates.remove(key);
        if (v.isNull()) {
            m_inKeychain.remove(key);
            m_keychain.async([key] { Keychain::remove(key); });  // a failure is retried at the next start
        } else {
            m_inKeychain.insert(key);
            // A secret the keychain did not keep is not named: the next start removes what an earlier one left.
            const quint64 write = ++m_secretWrites[key];
            m_keychain.async(
                this, [key, v] { return Keychain::setPassword(key, v); },
                [this, key, write](bool kept) {
                    if (kept || m_secretWrites.value(key) != write || !m_inKeychain.remove(key))
                        return;
                    qWarning("member record: the keychain did not keep the %s; it is not there at the next start",
                             qPrintable(key));
                    store();
                });
        }
    }
    store();
}

void UserManager::setValuesForKeys(const QVariantMap &keys)
{
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const QJsonValue v = QJsonValue::fromVariant(it.value());
        setValue(it.key(), v.isNull() || v.isUndefined() ? QString() : Strings::textForm(v));
    }
}

void UserManager::store()
{
    QVariantMap archived;
    for (const QString &field : fieldNames())
        if (!secretFields().contains(field) && m_fields.contains(field))
            archived.insert(field, m_fields.value(field));
    // Until its secrets have moved, the archive keeps an earlier version's form: the secrets in it, no names.
    if (!m_archivedSecrets.isEmpty()) {
        archived.insert(m_archivedSecrets);
    } else {
        QStringList inKeychain(m_inKeychain.cbegin(), m_inKeychain.cend());
        inKeychain.sort();
        archived.insert(inKeychainKey, inKeychain);
    }
    UserDefaults::standard().setData(archiveKey, KeyedArchive::archive(archived));
}
