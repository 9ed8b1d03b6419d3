#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Small typed settings that survive a restart: one file in the app data
// folder, rewritten atomically on every change. A file that cannot be read
// (garbled, or nested past BoundedVariantReader's bound) is set aside as
// userdefaults.dat.corrupt and the values start empty. Thread-safe.
class UserDefaults {
public:
    static UserDefaults &standard();

    void setBool(const QString &key, bool value);
    void setString(const QString &key, const QString &value);
    void setDouble(const QString &key, double value);
    void setInteger(const QString &key, qint64 value);
    void setData(const QString &key, const QByteArray &value);
    void setArray(const QString &key, const QVariantList &value);
    void removeObject(const QString &key);
    // Several values in one write: all of them are on disk, or none.
    void setValues(const QVariantMap &values);

    bool boolForKey(const QString &key) const;          // false when missing
    QString stringForKey(const QString &key) const;     // null when missing or not text
    double doubleForKey(const QString &key) const;      // 0 when missing
    qint64 integerForKey(const QString &key) const;     // 0 when missing
    QByteArray dataForKey(const QString &key) const;    // empty when missing
    QVariantList arrayForKey(const QString &key) const; // empty when missing or not an array
    QVariant objectForKey(const QString &key) const;    // invalid when missing
    bool contains(const QString &key) const;

    // Changes are already on disk; kept for callers that synchronise.
    void synchronize() {}
    // Drops the values held in memory, and any held write, so the next read
    // loads the file again (tests use it to stand for a restart of the process).
    void reload();
    // From holdWrites to resumeWrites changes are read back at once but stay
    // in memory, and then go to disk in one write: the launch holds them
    // until its first frame has shown.
    void holdWrites();
    void resumeWrites();

private:
    UserDefaults() = default;
    void set(const QString &key, const QVariant &value);
    void ensureLoaded() const;
    void save() const;

    mutable QMutex m_mutex;
    mutable bool m_loaded = false;
    mutable QVariantMap m_values;
    bool m_writesHeld = false;
    mutable bool m_unsaved = false;
};
