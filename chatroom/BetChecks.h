#pragma once
#include "chatroom/DrawState.h"

#include <QString>
#include <optional>

// The checks of a bet and the quick amounts of the betting panel, decided
// from the draw clock's state and the texts the member sees: the amount field
// and the balance label ("%@ 元宝", or "获取中..." while it is fetched).
namespace BetChecks {

// An optional plus sign, then one or more digits (leading zeros allowed).
bool validateNumber(const QString &text);
// The amount the checks count: "+100" and "0100" are 100. None when the
// text does not pass validateNumber or does not fit an integer.
std::optional<qint64> amountOf(const QString &text);
// The balance label's leading decimal number; 0 when it starts with none.
double balanceOf(const QString &remain);

struct Verdict {
    enum class Kind { Sealed, Empty, NotDigits, BelowMinimum, AboveMaximum, Balance, Pass };
    Kind kind = Kind::Pass;
    // The pop-up's text; the recharge markup for Balance.
    QString text;
    // Pass: the checked amount as the order sends it.
    QString money;
};

// The checks of a bet from the panel, in order; the first that fails decides.
Verdict goTouZhu(const QString &amountText, DrawState drawState, const QString &remain, qint64 minBetMoney,
                 qint64 singleBet);

// What a quick-amount button does: the field's new text (none: unchanged)
// and a toast, in the long or the short slot.
struct QuickAmount {
    enum class Toast { None, Long, Short };
    std::optional<QString> field;
    Toast toast = Toast::None;
    QString toastText;
};
QuickAmount dsMinBtnClick(const QString &remain, qint64 minBetMoney);
QuickAmount dsMxBtnClick(const QString &amountText, const QString &remain, qint64 singleBet);

const QString &sealedAlert();       // "已封盘，停止下注"
const QString &notDigitsAlert();    // "投注金额只能为纯数字"
const QString &rechargeMarkup();    // "余额不足,${请前往充值}"
const QString &rechargeLinkText();  // "请前往充值"

}  // namespace BetChecks
