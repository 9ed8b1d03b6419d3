/*
 * Turns a bet into the text forms the server and the chat use, and reads such forms back. An order
 * goes out through url(), which embeds betstr(), while card() lists its fields in the order
 * BetCard::parse() reads them. The server's JSON reply becomes a BetReply, whose flag and msg then
 * decide which pop-up text a refusal gets.
 */
#include "chatroom/BetOrder.h"

#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "chatroom/BetChecks.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Eighteen digits at most: 999999999999999999 still fits a qint64, so the toLongLong() calls in
// BetCard::parse() cannot overflow.
bool isUnsignedInteger(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text).hasMatch();
}

bool isDecimalNumber(const QString &text)
{
    // "2" and "1.95" match; ".5", "1." and "1e3" do not.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,6})?$"));
    return decimal.match(text).hasMatch();
}

}  // namespace

QString BetOrder::betstr() const
{
    return QStringList{betName, ruleId, oddsText, money}.join(u',');
}

// Rule id, odds and amount travel twice, inside betstr and as parameters of their own; both come
// from the same fields, so they agree.
QString BetOrder::url() const
{
    // Joined, not filled in with arg(): an encoded value holds "%" and digits.
    const QList<std::pair<const char *, QString>> query{
        {"betstr", FormEncoding::encodedText(betstr())}, {"lotteryid", QString::number(lotteryID)},
        {"roomid", FormEncoding::encodedText(roomID)},   {"issue", FormEncoding::encodedText(issue)},
        {"money", FormEncoding::encodedText(money)},     {"playid", FormEncoding::encodedText(playId)},
        {"memberid", FormEncoding::encodedText(memberid)}, {"ruleid", FormEncoding::encodedText(ruleId)},
        {"odds", FormEncoding::encodedText(oddsText)},   {"buytype", QStringLiteral("4")}};
    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs << QLatin1String(key) + u'=' + value;
    return GetIPUtil::getIP() + QStringLiteral("/Api/Betting/BettingOrder?") + pairs.join(u'&');
}

QStringList BetOrder::card() const { return {issue, betName, money, playId, oddsText, ruleId}; }

std::optional<BetCard> BetCard::parse(const QString &body)
{
    const QStringList fields = body.split(u'@');
    // split() keeps empty parts, so "1@@5" counts three, and a rule name holding "@" makes a
    // seventh field and is refused.
    if (fields.size() != fieldCount)
        return std::nullopt;
    const QString &issue = fields.at(0);
    const QString &name = fields.at(1);
    const QString &amount = fields.at(2);
    const QString &playId = fields.at(3);
    const QString &odds = fields.at(4);
    const QString &ruleId = fields.at(5);
    if (!isUnsignedInteger(issue) || name.trimmed().isEmpty() || name.contains(u',') || !isUnsignedInteger(amount)
        || !isUnsignedInteger(playId) || !isDecimalNumber(odds) || !isUnsignedInteger(ruleId))
        return std::nullopt;
    BetCard card{issue, name, amount.toLongLong(), playId.toLongLong(), odds, ruleId};
    // "0" and "000" pass the digit pattern, so zero is caught here, after conversion.
    if (card.amount <= 0)
        return std::nullopt;
    return card;
}

BetReply BetReply::from(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    BetReply answer;
    answer.flag = Strings::integerValue(envelope.value(QStringLiteral("flag")));
    const QJsonValue msg = envelope.value(QStringLiteral("msg"));
    answer.msg = msg.isString() ? msg.toString() : Strings::textForm(msg);
    answer.leftMoney = twoDecimalString(Strings::doubleValue(envelope.value(QStringLiteral("leftmoney"))));
    return answer;
}

bool BetReply::asksForRecharge() const { return msg.contains(BetChecks::rechargeLinkText()); }

QString BetReply::refusalText() const
{
    if (!asksForRecharge())
        return msg;
    // Text after the phrase is dropped: "A请前往充值B" gives "A${请前往充值}". The two-argument arg()
    // substitutes in one pass, so a "%2" inside the server's text stays as it is.
    const QString before = msg.left(msg.indexOf(BetChecks::rechargeLinkText()));
    return QStringLiteral("%1${%2}").arg(before, BetChecks::rechargeLinkText());
}
