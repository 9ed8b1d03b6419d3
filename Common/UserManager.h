#pragma once
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

// The signed-in member's record, one per process. Every field change stores
// the record at once: the archive under "usermanager" in the user defaults,
// the password, the session id and the two session tokens in the keychain.
// The archive names the secrets set, so a sign-out holds even when the
// keychain could not remove them.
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

    // Forgets the instance so the next sharedUser() restores from storage
    // (tests use it to stand for a restart of the process).
    static void resetForTesting();

private:
    UserManager() = default;
    void restore();
    QVariantMap m_fields;
    // The secret fields set and written to the keychain.
    QSet<QString> m_inKeychain;
};
