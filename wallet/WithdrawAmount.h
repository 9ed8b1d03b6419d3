#pragma once
#include <QString>

// The member's balance as the server wrote it, kept exact: a decimal text
// never passes through a binary fraction, so 1234.56 stays 1234.56 whatever
// its size.
class ExactBalance {
public:
    // The leading decimal number of `text` ("1234.56", "-3", " 7.5元"); 0 when there is none.
    static ExactBalance fromText(const QString &text);

    bool isZero() const { return m_whole.isEmpty() && m_fraction.isEmpty(); }
    // How many characters the balance takes rounded to a whole number ("%.f").
    int roundedWidth() const;
    // The largest whole number not above the balance.
    QString floorText() const;
    // True when the whole number `digits` is above the balance.
    bool isExceededBy(const QString &digits) const;
    // -1, 0 or 1 as this number is below, equal to or above `other`.
    int compare(const ExactBalance &other) const;

private:
    bool m_negative = false;
    QString m_whole;     // digits without leading zeros
    QString m_fraction;  // digits without trailing zeros
};

// The rules of the withdrawal form's amount.
namespace WithdrawAmount {

// The amount field after an edit: emptied unless it holds digits only, then
// cut to the balance's floor when it has more characters than the rounded
// balance (a cap on the digits, not on the value).
QString filtered(const QString &typed, const ExactBalance &balance);
// True when leaving the amount field warns "提现金额已超过您的余额".
bool exceedsBalance(const QString &amount, const ExactBalance &balance);
// "取款金额请为整数": the refusal of an amount that is not a whole number.
const QString &notWholeRefusal();
// The confirm checks in order; the text of the first that fails, or an empty text when all pass.
QString refusal(bool cardBound, const QString &amount);

}  // namespace WithdrawAmount
