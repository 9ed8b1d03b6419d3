#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3;

// One SQLite database file, readable by its owner only, as are the journals
// beside it. Every value reaches SQL as a bound parameter. A file found not
// to be a sound database is set aside beside it (".damaged-" and the time,
// its journals with it) with a log line, a new one is made in its place by
// `makeTables`, and the statement that found the damage runs again on it.
class SqliteDatabase {
public:
    using MakeTables = std::function<void(SqliteDatabase &)>;
    explicit SqliteDatabase(const QString &path, MakeTables makeTables = {});
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Runs one statement with `values` bound to its "?" in order; false on error.
    bool run(const QString &sql, const QVariantList &values = {});
    // The rows of a query, each its columns in order (text, integer or null).
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});

private:
    void open();
    void close();
    bool runOnce(const QString &sql, const QVariantList &values);
    QList<QVariantList> rowsOnce(const QString &sql, const QVariantList &values);
    struct sqlite3_stmt *prepare(const QString &sql, const QVariantList &values);
    // Notes a failed statement's result code.
    void failed(int result);
    // Sets a damaged file aside and makes a new one; false when there is none to use.
    bool replaceDamaged();

    const QString m_path;
    const MakeTables m_makeTables;
    sqlite3 *m_db = nullptr;
    bool m_damaged = false;
    bool m_replacing = false;
};
