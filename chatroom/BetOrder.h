#pragma once
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// One bet order: the values of the "BettingOrder" request, each as the
// member confirmed it.
struct BetOrder {
    QString betName;  // the rule's name
    QString ruleId;
    QString oddsText;
    QString money;  // the checked integer text
    qint64 lotteryID = 0;
    QString roomID;
    QString issue;
    QString playId;
    QString memberid;

    // The request address on the API base; every value is percent-encoded
    // (UTF-8), so nothing in a value can add or change a parameter.
    QString url() const;
    // betstr before encoding: name, rule id, odds text and amount joined by ",".
    QString betstr() const;
    // The member's own bet card for the message list: issue, rule name,
    // amount, play id, odds text, rule id.
    QStringList card() const;
};

// Another member's bet card (the body of a type "2" message, six fields
// joined by "@"), read for a follow-bet. A card places nothing unless every
// field reads as its kind: issue, play id, rule id and amount as unsigned
// integers (the amount above 0), the odds as a decimal number, and a rule
// name that is not empty and holds no "," (the separator of betstr).
struct BetCard {
    QString issue;
    QString betName;
    qint64 amount = 0;
    qint64 playId = 0;
    QString oddsText;
    QString ruleId;

    static std::optional<BetCard> parse(const QString &body);
    static constexpr int fieldCount = 6;
};

// The server's answer to an order.
struct BetReply {
    qint64 flag = 0;
    QString msg;
    // "leftmoney" with two decimals; "0.00" when the reply has none.
    QString leftMoney;

    static BetReply from(const QJsonValue &reply);
    bool accepted() const { return flag == 1; }
    // A refusal's balance is shown unless it reads 0.00.
    bool refusalCarriesBalance() const { return leftMoney != QLatin1String("0.00"); }
    // A refusal's pop-up text, and whether it is the recharge form: a msg
    // holding "请前往充值" becomes its part before the phrase and the link.
    QString refusalText() const;
    bool asksForRecharge() const;
};
