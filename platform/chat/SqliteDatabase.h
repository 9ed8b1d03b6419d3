#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

// One SQLite database file, readable by its owner only, as are the journals
// beside it. Every value reaches SQL as a bound parameter.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // The last statement failed because the file is not a sound database.
    bool isDamaged() const { return m_damaged; }
    // Runs one statement with `values` bound to its "?" in order; false on error.
    bool run(const QString &sql, const QVariantList &values = {});
    // The rows of a query, each its columns in order (text, integer or null).
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});

private:
    struct sqlite3_stmt *prepare(const QString &sql, const QVariantList &values);
    // Notes a failed statement's result code.
    void failed(int result);
    sqlite3 *m_db = nullptr;
    bool m_damaged = false;
};
