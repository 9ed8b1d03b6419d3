#pragma once
#include "platform/core/Dispatch.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// Records of the operator's replies are filled key by key from one JSON
// object: a key that names a field sets it, any other key is ignored.
namespace ServerRecord {

// A reply value as a record field holds it: text as it stands, a number as its
// decimal text, true/false as "1"/"0". Null, a missing key, an array or an
// object leave the field empty.
QString fieldText(const QJsonValue &value);

// The records of a list reply's array, in order, each made by `make`;
// elements that are not objects make no record, and anything but an array
// gives none.
template <typename Record, typename Make>
QList<Record> listOf(const QJsonValue &array, Make make)
{
    QList<Record> records;
    const QJsonArray elements = array.toArray();
    records.reserve(elements.size());
    for (const QJsonValue &element : elements)
        if (element.isObject())
            records.append(make(element));
    return records;
}

// The same, each record made by its withDictionary.
template <typename Record>
QList<Record> listOf(const QJsonValue &array)
{
    return listOf<Record>(array, &Record::withDictionary);
}

// Builds the records of `array` on a worker, then hands them to `done` on the
// main thread unless `context` has gone first. Called on the main thread.
template <typename Record, typename Done>
void listOffMain(QObject *context, QJsonValue array, Done done)
{
    dispatch::globalAsync(context, [array = std::move(array)] { return listOf<Record>(array); }, std::move(done));
}

}  // namespace ServerRecord

// Field accessors, members and filling for a record whose field list is an
// X-macro of field names (each the server's key). Filling sets `record` from
// the JSON object `object`.
#define SERVER_RECORD_ACCESSOR(name) \
    const QString &name() const { return m_##name; }
#define SERVER_RECORD_MEMBER(name) QString m_##name;
#define SERVER_RECORD_FILL(name) record.m_##name = ServerRecord::fieldText(object.value(QStringLiteral(#name)));
