/*
 * Keeps contacts in one SQLite table, a row per member and contact. replace() swaps a member's
 * whole roster, put() and remove() change a single contact, and items() reads the roster back
 * sorted by address. All statements on rows carry the stream, so a change for one member leaves
 * the others' contacts alone.
 */
#include "platform/chat/RosterStore.h"

RosterStore::RosterStore(const QString &path)
    : m_db(path, [](SqliteDatabase &db) {
          // The primary key is what lets put() overwrite a contact instead of adding a second row
          // for it.
          db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS roster (stream TEXT NOT NULL, jid TEXT NOT NULL, "
                                "name TEXT, subscription TEXT, ask TEXT, PRIMARY KEY (stream, jid))"));
      })
{
}

void RosterStore::replace(const QString &stream, const QList<RosterItem> &items)
{
    // One transaction holds the delete and the inserts, so another connection sees the old roster
    // or the new one, not an empty one in between. SQLite does not nest BEGIN, so put(), which is
    // called inside, must not open a transaction of its own.
    m_db.run(QStringLiteral("BEGIN"));
    m_db.run(QStringLiteral("DELETE FROM roster WHERE stream = ?"), {stream});
    for (const RosterItem &item : items)
        put(stream, item);
    m_db.run(QStringLiteral("COMMIT"));
}

void RosterStore::put(const QString &stream, const RosterItem &item)
{
    // An existing row is replaced whole, so `item` has to carry all its fields, not just the
    // changed ones.
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO roster (stream, jid, name, subscription, ask) VALUES (?, ?, ?, ?, ?)"),
             {stream, item.jid, item.name, item.subscription, item.ask});
}

void RosterStore::remove(const QString &stream, const QString &jid)
{
    m_db.run(QStringLiteral("DELETE FROM roster WHERE stream = ? AND jid = ?"), {stream, jid});
}

QList<RosterItem> RosterStore::items(const QString &stream)
{
    QList<RosterItem> found;
    const auto rows = m_db.rows(
        QStringLiteral("SELECT jid, name, subscription, ask FROM roster WHERE stream = ? ORDER BY jid"), {stream});
    for (const QVariantList &row : rows)
        found.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString()});
    return found;
}
