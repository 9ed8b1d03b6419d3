#pragma once
#include <QString>

// The patterns the account forms hold their fields to, each matched
// against the whole text, case-sensitively: a case-blind match would take
// letters such as the Kelvin sign for ASCII ones.
namespace FieldPatterns {

// 6 to 12 ASCII letters or digits: user names, login and withdrawal passwords.
bool sixToTwelveLettersOrDigits(const QString &text);
// A mainland mobile number: "1", one of 3 4 5 7 8, then nine digits.
bool mobileNumber(const QString &text);
// Digits only (an empty text passes).
bool digitsOnly(const QString &text);
// The text cut to at most `units` UTF-16 units, never inside a surrogate pair.
QString cutToUnits(const QString &text, int units);

}  // namespace FieldPatterns
