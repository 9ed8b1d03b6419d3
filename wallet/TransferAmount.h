#pragma once
#include <QString>

// The amount a member types into a transfer form, read as the decimal text
// it is: checked and compared with the channel's limits exactly, never
// through a floating-point number.
namespace TransferAmount {

// Digits with an optional decimal part of digits ("12", "0.5", "12.50";
// not "100." nor ".5").
bool isWellFormed(const QString &amount);
// -1, 0 or 1 as the well-formed `amount` is below, equal to or above
// `limit`, taking the limit as the shortest decimal that reads back as it
// (the number the server sent). A limit that is not a number compares equal.
int compareWithLimit(const QString &amount, double limit);
// The limit as the forms print it: rounded to a whole number ("%.f").
QString limitText(double limit);

}  // namespace TransferAmount
