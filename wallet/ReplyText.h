#pragma once
#include "platform/core/Strings.h"

#include <QJsonValue>
#include <QString>

// A reply value shown or passed on as text: text as it is, numbers and
// flags in their text form, anything else (missing, null, lists) empty.
inline QString replyText(const QJsonValue &value)
{
    return value.isString() || value.isDouble() || value.isBool() ? Strings::textForm(value) : QString();
}
