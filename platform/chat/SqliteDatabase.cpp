#include "platform/chat/SqliteDatabase.h"

#include <QDebug>
#include <QFile>

#include <sqlite3.h>

namespace {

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
    if (!makeOwnerOnly(path)) {
        qWarning("chat store: cannot make %s owner-only", qPrintable(path));
        return;
    }
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        qWarning("chat store: cannot open %s: %s", qPrintable(path), sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 2000);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(m_db); }

sqlite3_stmt *SqliteDatabase::prepare(const QString &sql, const QVariantList &values)
{
    if (!m_db)
        return nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        qWarning("chat store: %s", sqlite3_errmsg(m_db));
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.isNull())
            sqlite3_bind_null(statement, i + 1);
        else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
                 value.typeId() == QMetaType::Bool)
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        else
            sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    return statement;
}

bool SqliteDatabase::run(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *statement = prepare(sql, values);
    if (!statement)
        return false;
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        qWarning("chat store: %s", sqlite3_errmsg(m_db));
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
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(statement, column)));
                break;
            default:
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
            }
        }
        found.append(row);
    }
    sqlite3_finalize(statement);
    return found;
}
