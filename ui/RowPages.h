#pragma once
#include "platform/core/Dispatch.h"
#include "ui/PagedList.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// A PagedList whose replies carry their rows in an array under one key of
// the envelope. The rows are built from that array on a worker; the list
// applies them with the rest of the envelope on the main thread.
template <typename Row>
class RowPages : public PagedList {
protected:
    // Builds the rows of the reply's array; runs on a worker.
    using ReadRows = QList<Row> (*)(const QJsonValue &array);

    RowPages(int pageSize, QString key, ReadRows readRows, QObject *parent)
        : PagedList(pageSize, parent), m_key(std::move(key)), m_readRows(readRows)
    {
    }

    // Applies a reply on the main thread: its envelope without the array,
    // the rows built from the array and the number of elements it held.
    virtual std::optional<int> applyPage(const QJsonObject &envelope, QList<Row> rows, int count) = 0;

    Reading reading() final
    {
        return [this, key = m_key, readRows = m_readRows](const QJsonValue &reply) -> Applying {
            QJsonObject envelope = reply.toObject();
            const QJsonValue array = envelope.take(key);
            const int count = int(array.toArray().size());
            return [this, envelope, rows = readRows(array), count]() mutable {
                return applyPage(envelope, std::move(rows), count);
            };
        };
    }

    // Page 1 replaces the rows kept, later pages add to them; the rows
    // replaced are freed off the main thread.
    void takeRows(dispatch::ListFreedOffMain<Row> &kept, QList<Row> rows) const
    {
        if (page() == 1)
            dispatch::releaseOffMain<QList<Row>>(kept);
        kept.appendTaking(std::move(rows));
    }

private:
    const QString m_key;
    const ReadRows m_readRows;
};
