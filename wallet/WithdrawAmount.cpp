/*
 * Does the withdrawal form's arithmetic on texts of digits, so no amount is too long and no
 * decimal is rounded by accident. fromText splits the server's text into sign, whole part and
 * fraction and strips the idle zeros; the comparing and rounding methods rely on that form. The
 * form's rules then set the typed text against such a balance, or check it alone.
 */
#include "wallet/WithdrawAmount.h"

#include "platform/core/Strings.h"

#include <QRegularExpression>

namespace {

// A text of zeros becomes empty, the form zero has here: "007" gives "7" and "000" gives "".
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype start = 0;
    while (start < digits.size() && digits[start] == u'0')
        ++start;
    return digits.mid(start);
}

// Adds one to a text of digits.
QString plusOne(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Reached when each digit was a 9 and has turned to 0: "99" is "00" by now and becomes "100".
    return QLatin1Char('1') + digits;
}

// Compares two texts of digits without leading zeros as numbers.
int compareDigits(const QString &a, const QString &b)
{
    // Without leading zeros the longer text is the larger number, so "1000" beats "999"; equal
    // lengths compare as text.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

ExactBalance ExactBalance::fromText(const QString &text)
{
    // Each part is optional, so the match succeeds on any text; one without a number leaves the
    // groups empty, which is zero.
    static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?([eE][+-]?\\d+)?"));
    QRegularExpressionMatch match = plain.match(text);
    if (!match.captured(4).isEmpty()) {
        // A number the server wrote with an exponent is a binary one already.
        match = plain.match(QString::number(Strings::leadingDouble(text), 'f', 8));
    }
    ExactBalance balance;
    balance.m_whole = withoutLeadingZeros(match.captured(2));
    QString fraction = match.captured(3);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    balance.m_fraction = fraction;
    // "-0.00" counts as plain zero; otherwise compare would put it below "0" on the sign alone.
    balance.m_negative = match.captured(1) == QLatin1String("-") && !balance.isZero();
    return balance;
}

// 99.5 rounds to "100" and takes 3 characters; a minus sign adds one.
int ExactBalance::roundedWidth() const
{
    // Rounding half up or half to even only differs on a tie, which never changes the width.
    QString rounded = m_whole.isEmpty() ? QStringLiteral("0") : m_whole;
    if (!m_fraction.isEmpty() && m_fraction[0] >= u'5')
        rounded = plusOne(m_whole.isEmpty() ? QStringLiteral("0") : m_whole);
    return int(rounded.size()) + (m_negative ? 1 : 0);
}

// Going down means away from zero below it: 3.2 gives "3", -3.2 gives "-4".
QString ExactBalance::floorText() const
{
    const QString whole = m_whole.isEmpty() ? QStringLiteral("0") : m_whole;
    if (!m_negative)
        return whole;
    return QLatin1Char('-') + (m_fraction.isEmpty() ? whole : plusOne(whole));
}

int ExactBalance::compare(const ExactBalance &other) const
{
    if (m_negative != other.m_negative)
        return m_negative ? -1 : 1;
    int magnitude = compareDigits(m_whole, other.m_whole);
    // Fractions line up at the point, so text order is number order: "5" is above "45" as .5 is
    // above .45.
    if (magnitude == 0)
        magnitude = m_fraction.compare(other.m_fraction);
    magnitude = (magnitude > 0) - (magnitude < 0);
    return m_negative ? -magnitude : magnitude;
}

bool ExactBalance::isExceededBy(const QString &digits) const
{
    // A whole number is above a balance exactly when it is above the balance's floor.
    return m_negative || compareDigits(withoutLeadingZeros(digits), m_whole) > 0;
}

namespace WithdrawAmount {

// With 1234.56 the width is 4: "9999" stays, while "12345" is replaced by "1234".
QString filtered(const QString &typed, const ExactBalance &balance)
{
    static const QRegularExpression digitsOnly(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]*")));
    const QString text = digitsOnly.match(typed).hasMatch() ? typed : QString();
    if (text.size() > balance.roundedWidth())
        return balance.floorText();
    return text;
}

bool exceedsBalance(const QString &amount, const ExactBalance &balance)
{
    static const QRegularExpression leadingDigits(QStringLiteral("^\\s*\\+?(\\d+)"));
    const QRegularExpressionMatch match = leadingDigits.match(amount);
    return !balance.isZero() && match.hasMatch() && balance.isExceededBy(match.captured(1));
}

const QString &notWholeRefusal()
{
    static const QString text = QStringLiteral("取款金额请为整数");
    return text;
}

// The minimum is tested by length, after leading zeros go: "099" counts as two digits and is
// refused, "0100" as three and passes.
QString refusal(bool cardBound, const QString &amount)
{
    static const QRegularExpression leadingInteger(QStringLiteral("^\\s*([+-]?)(\\d+)"));
    if (!cardBound)
        return QStringLiteral("请先添加银行卡");
    if (amount.isEmpty())
        return QStringLiteral("请输入提现金额");
    if (amount.contains(u'.'))
        return notWholeRefusal();
    const QRegularExpressionMatch match = leadingInteger.match(amount);
    const QString digits = withoutLeadingZeros(match.captured(2));
    const bool belowHundred = match.captured(1) == QLatin1String("-") || digits.size() < 3;
    if (belowHundred)
        return QStringLiteral("最低提现金额为100元宝");
    return {};
}

}  // namespace WithdrawAmount
