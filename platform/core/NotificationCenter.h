#pragma once
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// Named notifications without an object. An observer is a QObject: its
// registrations end when it is destroyed or removed, whichever comes first.
// Observers run synchronously on the posting thread, in registration order.
class NotificationCenter {
public:
    using Handler = std::function<void(const QVariant &userInfo)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *observer, const QString &name, Handler handler);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);
    void post(const QString &name, const QVariant &userInfo = {});
    int observerCount(const QString &name) const;

private:
    struct Entry {
        QObject *observer;
        QString name;
        Handler handler;
        quint64 serial;
    };
    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
    quint64 m_nextSerial = 1;
};
