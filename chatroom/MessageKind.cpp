/*
 * Converts between type texts and message kinds, with a single switch deciding which numbers are
 * known.
 */
#include "chatroom/MessageKind.h"

#include "platform/core/Strings.h"

#include <QJsonValue>

namespace {

MessageKind knownKind(qint64 value)
{
    switch (value) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
        return MessageKind(value);
    default:
        return MessageKind::Other;
    }
}

}  // namespace

MessageKind messageKind(const QString &type)
{
    bool ok = false;
    const int value = type.toInt(&ok);
    // Writing the kind back and comparing it keeps only the exact spelling: "02" parses to 2 but
    // is written "2", so it becomes Other.
    return ok && typeText(knownKind(value)) == type ? knownKind(value) : MessageKind::Other;
}

MessageKind messageKindOfNumber(const QString &type) { return knownKind(Strings::integerValue(QJsonValue(type))); }

QString typeText(MessageKind kind) { return QString::number(int(kind)); }
