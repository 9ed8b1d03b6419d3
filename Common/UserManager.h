#pragma once
#include "platform/core/Dispatch.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

// The signed-in member's record, one per process. Every field change stores
// the record at once: the archive under "usermanager" in the user defaults,
// the password, the session id and the two session tokens in the keychain.
// The archive names the secrets set, so a sign-out holds even when the
// keychain could not remove them; a secret the keychain did not keep is
// said in the log and not named, so no older item is restored for it.
//
// The keychain is never called on the main thread: the record reads, writes
// and removes its secrets in order on a thread of its own. Made, the record
// holds the archive's fields at once; the secrets it names follow once the
// session bus has answered a probe and the keychain has been read (a bus
// that does not answer leaves them unread, and named, for the next start).
// Until then the record is not restored and the secrets read as unset.
//
// Fields, in stored order: the name of each is the server's key.
#define USER_MANAGER_FIELDS(X)                                                                    \
    X(Depth, setDepth) X(user_name, setUser_name) X(client_Id, setClient_Id)                   \
    X(client_Type, setClient_Type) X(real_name, setReal_name) X(nick_name, setNick_name)         \
    X(signature, setSignature) X(Group_Id, setGroup_Id) X(phone, setPhone)                       \
    X(password, setPassword) X(guid, setGuid) X(openID, setOpenID) X(IsRoomOwner, setIsRoomOwner) \
    X(accessToken, setAccessToken) X(SessionToken, setSessionToken) X(memberid, setMemberid)     \
    X(payId, setPayId) X(IsSetPass, setIsSetPass) X(userlogo, setUserlogo)                       \
    X(source_type, setSource_type) X(wxOpen_id, setWxOpen_id) X(rechargeMask, setRechargeMask)   \
    X(IsHxRegister, setIsHxRegister)

class UserManager : public QObject {
    Q_OBJECT
public:
    static UserManager *sharedUser();

#define USER_MANAGER_ACCESSORS(name, setter)                    \
    QString name() const { return value(QStringLiteral(#name)); } \
    void setter(const QString &v) { setValue(QStringLiteral(#name), v); }
    USER_MANAGER_FIELDS(USER_MANAGER_ACCESSORS)
#undef USER_MANAGER_ACCESSORS

    // A field by its name; null for an unset field or an unknown name.
    QString value(const QString &field) const;
    // Sets one server key ("user_logo" included; unknown keys are ignored).
    void setValue(const QString &key, const QString &v);
    // Sets every key of a server dictionary, as the sign-in flows do.
    void setValuesForKeys(const QVariantMap &keys);
    // Stores the whole record now (the sign-in flows' final store).
    void store();

    static const QStringList &fieldNames();

    // Whether the secrets the stored record names have been read, or found
    // unreadable. Main thread.
    bool isRestored() const { return m_restored; }
    // Runs `then` once the record is restored, at once when it is, unless
    // `context` has gone first. Main thread.
    void whenRestored(QObject *context, std::function<void()> then);

    // Forgets the instance so the next sharedUser() restores from storage
    // (tests use it to stand for a restart of the process).
    static void resetForTesting();

signals:
    void restored();

private:
    struct SecretsRead;
    UserManager() = default;
    void restore();
    void readSecrets(const QStringList &reading, const QStringList &removing);
    void secretsRead(const SecretsRead &read);
    QVariantMap m_fields;
    // The secret fields set and given to the keychain, and those named held there.
    QSet<QString> m_inKeychain;
    // Secrets of an earlier version's archive: they stay in it until the keychain has been asked to keep them.
    QVariantMap m_archivedSecrets;
    // Secret fields being read whose name goes when no item is found (an earlier version's archive names none).
    QSet<QString> m_candidates;
    // Secret fields set since the read began: the value set wins over the one read.
    QSet<QString> m_setWhileReading;
    // Counts the keychain writes of each secret field, to tell the last one's outcome.
    QHash<QString, quint64> m_secretWrites;
    bool m_restored = true;
    dispatch::SerialQueue m_keychain;
};
