/*
 * Passes the amount's leading number on to the shared two-decimal formatter.
 */
#include "prizes/PrizeAmount.h"

#include "Common/Common.h"
#include "platform/core/Strings.h"

QString prizeAmount(const QString &money) { return twoDecimalString(Strings::leadingDouble(money)); }
