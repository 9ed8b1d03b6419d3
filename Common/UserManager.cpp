#include "Common/UserManager.h"

#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Keychain.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"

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

void UserManager::restore()
{
    const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(archiveKey));
    if (!archived)
        return;
    // The archive names the secrets set: an item a failed removal left behind
    // (a locked keyring at sign-out) is removed now, not restored. An archive
    // of an earlier version names none, and may hold the secrets themselves:
    // they move to the keychain, and the archive is written again without
    // them once they are all there.
    const bool namesSecrets = archived->contains(inKeychainKey);
    const QStringList held = archived->value(inKeychainKey).toStringList();
    bool archivedSecrets = false, allMoved = true;
    for (const QString &field : fieldNames()) {
        if (!secretFields().contains(field)) {
            if (archived->contains(field))
                m_fields.insert(field, archived->value(field).toString());
            continue;
        }
        const bool inArchive = archived->contains(field);
        archivedSecrets |= inArchive;
        if (namesSecrets && !held.contains(field)) {
            Keychain::remove(field);
        } else if (const auto secret = Keychain::password(field)) {
            m_fields.insert(field, *secret);
            m_inKeychain.insert(field);
        } else if (inArchive) {
            const QString secret = archived->value(field).toString();
            m_fields.insert(field, secret);
            const bool moved = Keychain::setPassword(field, secret);
            if (moved)
                m_inKeychain.insert(field);
            allMoved &= moved;
        }
    }
    if (archivedSecrets && allMoved)
        store();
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
        bool held = false;
        if (v.isNull())
            Keychain::remove(key);  // a failure is retried at the next start
        else
            held = Keychain::setPassword(key, v);
        if (held)
            m_inKeychain.insert(key);
        else
            m_inKeychain.remove(key);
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
    QStringList inKeychain(m_inKeychain.cbegin(), m_inKeychain.cend());
    inKeychain.sort();
    archived.insert(inKeychainKey, inKeychain);
    UserDefaults::standard().setData(archiveKey, KeyedArchive::archive(archived));
}
