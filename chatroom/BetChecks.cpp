/*
 * Decides whether a bet may be sent and what the quick-amount buttons put into the field. The
 * functions keep no state and work on the texts as displayed, so the caller shows the pop-up or
 * toast and sends the order. goTouZhu parses strictly through amountOf, while the quick buttons
 * read just the leading integer of a text.
 */
#include "chatroom/BetChecks.h"

#include "platform/core/Strings.h"

#include <QRegularExpression>
#include <algorithm>

namespace BetChecks {

namespace {

// The leading integer of a text ("30abc" is 30, "abc" 0).
qint64 leadingAmount(const QString &text) { return Strings::integerValue(QJsonValue(text)); }

}  // namespace

const QString &sealedAlert()
{
    static const QString text = QStringLiteral("已封盘，停止下注");
    return text;
}

const QString &notDigitsAlert()
{
    static const QString text = QStringLiteral("投注金额只能为纯数字");
    return text;
}

// The part inside ${...} is the same wording as rechargeLinkText, so the two must be changed
// together.
const QString &rechargeMarkup()
{
    static const QString text = QStringLiteral("余额不足,${请前往充值}");
    return text;
}

const QString &rechargeLinkText()
{
    static const QString text = QStringLiteral("请前往充值");
    return text;
}

bool validateNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9][0-9]*$"));
    return pattern.match(text).hasMatch();
}

// The pattern lets through digit runs of any length, so the conversion can still fail:
// 9223372036854775808 is one too large and gives none.
std::optional<qint64> amountOf(const QString &text)
{
    if (!validateNumber(text))
        return std::nullopt;
    bool ok = false;
    const qint64 amount = QStringView(text).mid(text.startsWith(u'+') ? 1 : 0).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return amount;
}

double balanceOf(const QString &remain) { return Strings::leadingDouble(remain); }

// With a minimum of 10, a maximum of 5000 and a balance of "80.5 元宝", "0100" counts as 100, passes
// both limits and ends as Balance. A balance still reading "获取中..." counts as 0.
Verdict goTouZhu(const QString &amountText, DrawState drawState, const QString &remain, qint64 minBetMoney,
                 qint64 singleBet)
{
    using Kind = Verdict::Kind;
    if (!takesBets(drawState))
        return {Kind::Sealed, sealedAlert(), {}};
    if (amountText.isEmpty())
        return {Kind::Empty, QStringLiteral("请填写投注金额"), {}};
    if (!validateNumber(amountText))
        return {Kind::NotDigits, notDigitsAlert(), {}};
    // A run of digits too long for an integer is above any maximum.
    const std::optional<qint64> amount = amountOf(amountText);
    if (amount && *amount < minBetMoney)
        return {Kind::BelowMinimum, QStringLiteral("单笔投注金额不能小于%1元宝").arg(minBetMoney), {}};
    // Also catches the amount that did not fit, so the lines below can read it without a test.
    if (!amount || *amount > singleBet)
        return {Kind::AboveMaximum, QStringLiteral("单笔投注金额不能大于%1元宝").arg(singleBet), {}};
    if (balanceOf(remain) < double(*amount))
        return {Kind::Balance, rechargeMarkup(), {}};
    // Written from the number, not the field: "+0100" is sent as "100".
    return {Kind::Pass, {}, QString::number(*amount)};
}

// Fills in the minimum, or the whole balance when that is smaller: with a minimum of 10, a balance
// of 8 gives "8". A text without a leading number counts as 0 and gets the short toast.
QuickAmount dsMinBtnClick(const QString &remain, qint64 minBetMoney)
{
    const qint64 balance = leadingAmount(remain);
    if (balance >= 1 && balance < minBetMoney)
        return {QString::number(balance), QuickAmount::Toast::None, {}};
    if (balance == 0)
        return {QStringLiteral("0"), QuickAmount::Toast::Short, QStringLiteral("余额不足")};
    return {QString::number(minBetMoney), QuickAmount::Toast::None, {}};
}

// Doubles the amount, capped by the balance and the maximum: 300 with a balance of 500 and a
// maximum of 1000 gives 500.
QuickAmount dsMxBtnClick(const QString &amountText, const QString &remain, qint64 singleBet)
{
    const qint64 amount = leadingAmount(amountText);
    QuickAmount result;
    if (amount == 0) {
        result.toast = QuickAmount::Toast::Long;
        result.toastText = QStringLiteral("请填写投注金额");
    }
    // An empty field stays as it is, with the toast; a typed "0" gets the toast and is still
    // rewritten below.
    if (amountText.isEmpty())
        return result;
    const qint64 doubled = 2 * amount;
    result.field = QString::number(std::min(doubled, std::min(leadingAmount(remain), singleBet)));
    return result;
}

}  // namespace BetChecks
