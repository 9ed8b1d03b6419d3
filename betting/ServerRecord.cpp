/*
 * Turns scalar JSON values into field text; the default branch also takes Undefined, which a
 * missing key yields.
 */
#include "betting/ServerRecord.h"

#include "platform/core/Strings.h"

namespace ServerRecord {

QString fieldText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return Strings::textForm(value);
    default:
        return {};
    }
}

}  // namespace ServerRecord
