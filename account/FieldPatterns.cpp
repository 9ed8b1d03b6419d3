/*
 * Tests and trims the text of form fields: the pattern checks share one helper that anchors the
 * pattern at both ends, and the cut counts in UTF-16 units.
 */
#include "account/FieldPatterns.h"

#include <QRegularExpression>

namespace FieldPatterns {

namespace {

bool wholeMatch(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}  // namespace

bool sixToTwelveLettersOrDigits(const QString &text) { return wholeMatch(QStringLiteral("[a-zA-Z0-9]{6,12}"), text); }

bool mobileNumber(const QString &text) { return wholeMatch(QStringLiteral("1[34578][0-9][0-9]{8}"), text); }

bool digitsOnly(const QString &text) { return wholeMatch(QStringLiteral("[0-9]*"), text); }

QString cutToUnits(const QString &text, int units)
{
    if (text.size() <= units)
        return text;
    // With units 3, "ab" plus an emoji has 4 units and the cut would part the emoji's two halves,
    // so 2 units are kept.
    const bool splitsPair = units > 0 && text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate();
    return text.left(splitsPair ? units - 1 : units);
}

}  // namespace FieldPatterns
