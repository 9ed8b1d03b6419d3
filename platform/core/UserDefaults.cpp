/*
 * Keeps a map of keys to variants in memory, filled from one file on first use and written back
 * whole after a change. The typed getters and setters hold no lock themselves: they go through
 * objectForKey or set, which end in a method that locks the mutex and calls ensureLoaded before
 * touching the map. ensureLoaded and save rely on their caller holding that lock. While writes are
 * held, save only notes that something is waiting, and resumeWrites then writes it.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/AppDataFolder.h"
#include "platform/core/BoundedVariantReader.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QMutexLocker>

namespace {
const QString fileName = QStringLiteral("userdefaults.dat");
const QString setAsideName = QStringLiteral("userdefaults.dat.corrupt");
const quint32 defaultsMagic = 0x54564455;  // "TVDU"

// Keeps an unreadable file for a look later, out of the way of the next write.
void setAside(QFile &file)
{
    // Some platforms refuse to rename a file that is still open.
    file.close();
    const QString aside = AppDataFolder::file(setAsideName);
    // QFile::rename does not replace an existing file, so an earlier copy has to go first; only
    // the latest unreadable file is kept.
    QFile::remove(aside);
    if (!QFile::rename(file.fileName(), aside))
        qWarning("user defaults: could not set aside the unreadable %s", qPrintable(file.fileName()));
    else
        qWarning("user defaults: %s could not be read; set aside as %s, starting empty", qPrintable(file.fileName()),
                 qPrintable(aside));
}
}  // namespace

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::ensureLoaded() const
{
    if (m_loaded)
        return;
    // Set before the file is read, so that a missing, empty or unreadable one also counts as
    // loaded and is not tried again at every access.
    m_loaded = true;
    m_values.clear();
    QFile in(AppDataFolder::file(fileName));
    if (!in.open(QIODevice::ReadOnly) || in.size() == 0)
        return;
    QDataStream stream(&in);
    quint32 header = 0;
    stream >> header;
    // A file shorter than the four header bytes leaves the header at 0, so it fails the comparison
    // like any other foreign content, and no map is read from it.
    const std::optional<QVariantMap> values =
        header == defaultsMagic ? BoundedVariantReader::readMap(stream) : std::nullopt;
    if (values)
        m_values = *values;
    else
        setAside(in);
}

void UserDefaults::save() const
{
    // True while the change lives only in memory; a save that is not held clears it.
    m_unsaved = m_writesHeld;
    if (m_writesHeld)
        return;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << defaultsMagic << m_values;
    if (!AppDataFolder::writeAtomically(fileName, bytes))
        qWarning("user defaults: could not write %s", qPrintable(AppDataFolder::file(fileName)));
}

void UserDefaults::set(const QString &key, const QVariant &value) { setValues({{key, value}}); }

void UserDefaults::setValues(const QVariantMap &values)
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    // Replaces the values of keys already there and keeps all other keys.
    m_values.insert(values);
    save();
}

void UserDefaults::setBool(const QString &key, bool value) { set(key, value); }
void UserDefaults::setString(const QString &key, const QString &value) { set(key, value); }
void UserDefaults::setDouble(const QString &key, double value) { set(key, value); }
void UserDefaults::setInteger(const QString &key, qint64 value) { set(key, value); }
void UserDefaults::setData(const QString &key, const QByteArray &value) { set(key, value); }
void UserDefaults::setArray(const QString &key, const QVariantList &value) { set(key, value); }

void UserDefaults::removeObject(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    // remove gives the number of entries taken out, so a key that was not there costs no write.
    if (m_values.remove(key))
        save();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_values.value(key);
}

bool UserDefaults::contains(const QString &key) const { return objectForKey(key).isValid(); }

bool UserDefaults::boolForKey(const QString &key) const { return objectForKey(key).toBool(); }

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    // The type is checked because a QVariant would convert: a stored integer 5 gives a null string
    // here, not "5".
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

double UserDefaults::doubleForKey(const QString &key) const { return objectForKey(key).toDouble(); }
qint64 UserDefaults::integerForKey(const QString &key) const { return objectForKey(key).toLongLong(); }

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

void UserDefaults::holdWrites()
{
    QMutexLocker lock(&m_mutex);
    m_writesHeld = true;
}

void UserDefaults::resumeWrites()
{
    QMutexLocker lock(&m_mutex);
    // Lowered before save is called, which would otherwise return without writing.
    m_writesHeld = false;
    if (m_unsaved)
        save();
}

void UserDefaults::reload()
{
    QMutexLocker lock(&m_mutex);
    m_writesHeld = false;
    m_unsaved = false;
    m_loaded = false;
    m_values.clear();
}
