#include "platform/chat/SqliteDatabase.h"

#include "platform/core/LazyLibrary.h"

#include <QDebug>
#include <QFile>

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
    if (!file.exists() && !file.open(QIODevice::ReadWrite, ownerOnly))
        return false;
    return file.setPermissions(ownerOnly);
}

}  // namespace

SqliteDatabase::SqliteDatabase(const QString &path)
{
    if (!sqlite().library.loaded())
        return;
    if (!makeOwnerOnly(path)) {
        qWarning("chat store: cannot make %s owner-only", qPrintable(path));
        return;
    }
    const int opened =
        sqlite().sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        qWarning("chat store: cannot open %s: %s", qPrintable(path), sqlite().sqlite3_errmsg(m_db));
        sqlite().sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite().sqlite3_busy_timeout(m_db, 2000);
}

SqliteDatabase::~SqliteDatabase()
{
    if (m_db)
        sqlite().sqlite3_close(m_db);
}

void SqliteDatabase::failed(int result)
{
    qWarning("chat store: %s", sqlite().sqlite3_errmsg(m_db));
    m_damaged = result == SQLITE_CORRUPT || result == SQLITE_NOTADB;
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

bool SqliteDatabase::run(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *statement = prepare(sql, values);
    if (!statement)
        return false;
    const int result = sqlite().sqlite3_step(statement);
    sqlite().sqlite3_finalize(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        failed(result);
        return false;
    }
    return true;
}

QList<QVariantList> SqliteDatabase::rows(const QString &sql, const QVariantList &values)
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
