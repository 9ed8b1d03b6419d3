/*
 * Runs SQL on one database file through a SQLite library loaded on first use, and swaps a damaged
 * file for a new one. Opening makes the file owner-only before SQLite gets it; run() and rows()
 * then prepare, bind, step and finalize one statement at a time. A failure leaves its verdict in
 * `m_damaged`, which prepare() clears at the start of each statement, so replaceDamaged() judges
 * the latest one alone.
 */
#include "platform/chat/SqliteDatabase.h"

#include "platform/core/LazyLibrary.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>

#include <utility>

#include <sqlite3.h>

namespace {

// SQLite, loaded with the first database.
struct SqliteFunctions {
    LazyLibrary library{"sqlite3", 0};
    TAVORAN_LAZY_FUNCTION(library, sqlite3_bind_int64)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_bind_null)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_bind_text)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_busy_timeout)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_close)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_column_count)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_column_int64)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_column_text)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_column_type)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_errmsg)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_finalize)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_open_v2)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_prepare_v2)
    TAVORAN_LAZY_FUNCTION(library, sqlite3_step)
};

SqliteFunctions &sqlite()
{
    static SqliteFunctions functions;
    return functions;
}

// SQLite gives the journals it makes beside a store the store's own mode,
// so an owner-only store keeps its -journal, -wal and -shm files owner-only.
bool makeOwnerOnly(const QString &path)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    // A new file is created with the narrow mode at once, so at no moment can others read it;
    // SQLite takes the empty file for a new database. A file already there skips the open and has
    // its mode set below.
    if (!file.exists() && !file.open(QIODevice::ReadWrite, ownerOnly))
        return false;
    return file.setPermissions(ownerOnly);
}

}  // namespace

SqliteDatabase::SqliteDatabase(const QString &path, MakeTables makeTables)
    : m_path(path), m_makeTables(std::move(makeTables))
{
    open();
    // This runs on every successful opening, not just for a new file, so `makeTables` has to cope
    // with tables that already exist.
    if (m_db && m_makeTables)
        m_makeTables(*this);
}

SqliteDatabase::~SqliteDatabase() { close(); }

void SqliteDatabase::open()
{
    if (!sqlite().library.loaded())
        return;
    if (!makeOwnerOnly(m_path)) {
        qWarning("chat store: cannot make %s owner-only", qPrintable(m_path));
        return;
    }
    const int opened =
        sqlite().sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed sqlite3_open_v2 normally still gives a handle: the message is read from it
        // first, and close() then frees it.
        qWarning("chat store: cannot open %s: %s", qPrintable(m_path), sqlite().sqlite3_errmsg(m_db));
        close();
        return;
    }
    // A lock held by another connection is waited for up to 2000 ms before the statement fails as
    // busy.
    sqlite().sqlite3_busy_timeout(m_db, 2000);
}

void SqliteDatabase::close()
{
    if (m_db)
        sqlite().sqlite3_close(m_db);
    m_db = nullptr;
}

void SqliteDatabase::failed(int result)
{
    qWarning("chat store: %s", sqlite().sqlite3_errmsg(m_db));
    // Only these two codes condemn the file. A busy database or a broken constraint leaves it in
    // place, and the statement just fails.
    m_damaged = result == SQLITE_CORRUPT || result == SQLITE_NOTADB;
}

bool SqliteDatabase::replaceDamaged()
{
    // `makeTables` calls back into run(), which could find damage again; `m_replacing` keeps that
    // from starting a second replacement inside the first.
    if (!m_damaged || m_replacing)
        return false;
    m_replacing = true;
    close();
    // One time stamp serves all the files, so they stay a set: "a.db-wal" becomes
    // "a.db.damaged-1700000000000-wal" beside "a.db.damaged-1700000000000".
    const QString aside = m_path + QStringLiteral(".damaged-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    // Its journals go first: left here, they would be played into the new file.
    bool moved = true;
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        if (QFile::exists(m_path + suffix) && !QFile::rename(m_path + suffix, aside + suffix)) {
            qWarning("chat store: cannot set aside the unreadable %s", qPrintable(m_path + suffix));
            moved = false;
            break;
        }
    }
    if (moved)
        qWarning("chat store: %s could not be read; set aside as %s, starting afresh", qPrintable(m_path),
                 qPrintable(aside));
    open();
    // After a failed move the old file is open again: it gets no tables, and the false below keeps
    // the statement from being repeated on it.
    if (moved && m_db && m_makeTables)
        m_makeTables(*this);
    m_replacing = false;
    return moved && m_db;
}

bool SqliteDatabase::run(const QString &sql, const QVariantList &values)
{
    // Two tries at most, the second on a fresh file. Any failure other than damage makes
    // replaceDamaged() return false and ends it here.
    return runOnce(sql, values) || (replaceDamaged() && runOnce(sql, values));
}

QList<QVariantList> SqliteDatabase::rows(const QString &sql, const QVariantList &values)
{
    const QList<QVariantList> found = rowsOnce(sql, values);
    // Rows read before damage was met are dropped for those of the new file. After any other error
    // they are returned as they are, and only the log tells.
    return replaceDamaged() ? rowsOnce(sql, values) : found;
}

sqlite3_stmt *SqliteDatabase::prepare(const QString &sql, const QVariantList &values)
{
    m_damaged = false;
    if (!m_db)
        return nullptr;
    sqlite3_stmt *statement = nullptr;
    const int prepared = sqlite().sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        failed(prepared);
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // SQLite counts parameters from 1, so values.at(0) goes to the first "?". Types not named
        // here, doubles included, are bound as text; SQLITE_TRANSIENT makes SQLite copy it, as the
        // UTF-8 temporary is gone after the call.
        if (value.isNull())
            sqlite().sqlite3_bind_null(statement, i + 1);
        else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
                 value.typeId() == QMetaType::Bool)
            sqlite().sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        else
            sqlite().sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    return statement;
}

bool SqliteDatabase::runOnce(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *statement = prepare(sql, values);
    if (!statement)
        return false;
    // One step carries out a statement that yields no rows. SQLITE_ROW counts as success too, for
    // statements that answer with a row; that row is ignored.
    const int result = sqlite().sqlite3_step(statement);
    sqlite().sqlite3_finalize(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        failed(result);
        return false;
    }
    return true;
}

QList<QVariantList> SqliteDatabase::rowsOnce(const QString &sql, const QVariantList &values)
{
    QList<QVariantList> found;
    sqlite3_stmt *statement = prepare(sql, values);
    if (!statement)
        return found;
    int result;
    while ((result = sqlite().sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite().sqlite3_column_count(statement); ++column) {
            switch (sqlite().sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            case SQLITE_INTEGER:
                row.append(qint64(sqlite().sqlite3_column_int64(statement, column)));
                break;
            default:
                // Text, and also reals and blobs, which SQLite converts. The pointer holds only
                // until the next step or finalize, so the text is copied into the row now.
                const unsigned char *text = sqlite().sqlite3_column_text(statement, column);
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(text)));
            }
        }
        found.append(row);
    }
    if (result != SQLITE_DONE)
        failed(result);
    sqlite().sqlite3_finalize(statement);
    return found;
}
