#pragma once
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QStringList>

// Records the posts of the given notifications, in order, while it lives.
class PostedNotifications : public QObject {
public:
    explicit PostedNotifications(const QStringList &names)
    {
        for (const QString &name : names)
            NotificationCenter::defaultCenter().addObserver(this, name, [this, name](const QVariant &) { posted << name; });
    }

    QStringList posted;
};
