#pragma once
#include "platform/chat/SqliteDatabase.h"

#include <QList>
#include <QString>

// One contact of a member's roster.
struct RosterItem {
    QString jid;           // bare address of the contact
    QString name;
    QString subscription;  // "none", "to", "from", "both"
    QString ask;           // "subscribe" while a request of ours is pending
};

// The rosters of the members who signed in here, each under the member's
// own bare address, in an SQLite file.
class RosterStore {
public:
    explicit RosterStore(const QString &path);

    void replace(const QString &stream, const QList<RosterItem> &items);
    void put(const QString &stream, const RosterItem &item);
    void remove(const QString &stream, const QString &jid);
    QList<RosterItem> items(const QString &stream);

private:
    SqliteDatabase m_db;
};
