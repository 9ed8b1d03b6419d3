#pragma once
#include <QJsonValue>
#include <QString>

#include <optional>

// The three checks that stand before a withdrawal: a bound phone, a
// withdrawal password and a bound bank card, in that order, from facts the
// server gave earlier. A fact is absent until its reply arrives; an absent
// fact passes its step.
namespace WithdrawalGate {

enum class Step { Phone, Password, Card };

// Where the gate stands: its texts and the card step's button look differ.
enum class Copy { WalletHome, Menus, Settings };

struct Facts {
    std::optional<QString> setPhone;      // "state" of the phone-state reply
    std::optional<QString> passwordFlag;  // "flag" of the withdrawal-password reply
    std::optional<QString> bankFlag;      // "flag" of the bank-card reply
};

// The pop-up of the first refused step: title "提示", `text`, and the shared
// alert's button style `butType` ("1" the bind-card look, empty the ordinary
// one). Its OK opens the screen that sets `step` up.
struct Refusal {
    Step step;
    QString text;
    QString butType;
};

// The fact a reply gives: the value's text form, so a number 1 becomes "1"
// and a missing key a text that passes no step.
QString factOf(const QJsonValue &replyValue);

// Runs the steps from the phone up to `lastStep`; the first that does not
// pass is the refusal, none when all pass.
std::optional<Refusal> check(const Facts &facts, Copy copy, Step lastStep = Step::Card);

}  // namespace WithdrawalGate
