#pragma once
#include "platform/views/AttributedString.h"

#include <QDateTime>
#include <QString>

// The pieces of the recharge notice that need no screen.
namespace RechargeNotice {

// Seconds since 1970 of 00:00 in GMT+8 of the day that holds `instant`,
// wherever the device is.
qint64 dayStamp(const QDateTime &instant);
// The notice text with a line spacing of 8 and its rate coloured: for the
// first and the last "%", the "%" and the character before it, or the three
// before it when the five characters ending with the "%" hold a "."; a "%"
// near the start colours only what the text holds.
AttributedString highlighted(const QString &text);

}  // namespace RechargeNotice
