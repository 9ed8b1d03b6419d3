/*
 * Turns one bet record into the texts, tones and highlight ranges of its row. withModel splits the
 * bet string for name and amount, maps the play id to a kind and composes the labels from these.
 * Payout less stake then picks red with highlights or green without. Two overrides come last,
 * first for a draw still awaited and then for a cancelled bet, so each later step replaces what an
 * earlier one wrote.
 */
#include "betting/RecordRowContent.h"

#include "platform/core/Strings.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// A value out of range stops at the nearest limit, where a plain cast would wrap.
qint32 clampToInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Leading digits with an optional sign, the fraction dropped; 0 without digits.
qint32 wholeNumber(const QString &text) { return clampToInt32(Strings::integerValue(text)); }

// The first occurrence of `part` in `text`; none for an empty part.
std::optional<TextRange> firstOccurrence(const QString &text, const QString &part)
{
    // indexOf finds an empty string at 0, which would pass for a match of no length.
    if (part.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return std::nullopt;
    return TextRange{at, part.size()};
}

// The bet name inside the brackets of "(name)".
std::optional<TextRange> insideBrackets(const QString &text, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<TextRange> bracketed = firstOccurrence(text, QLatin1Char('(') + name + QLatin1Char(')'));
    if (!bracketed)
        return std::nullopt;
    return TextRange{bracketed->location + 1, name.size()};
}

// The one- or two-digit number inside "猜数字 (%@)", found by the text's length.
std::optional<TextRange> guessedNumber(const QString &text)
{
    // Three characters, a space and "(" put the number at index 5: "猜数字 (13)" has length 8 and
    // gives {5, 2}, "猜数字 (7)" has length 7 and gives {5, 1}.
    const int length = int(text.size());
    if (length == 8)
        return TextRange{length - 3, 2};
    if (length == 7)
        return TextRange{length - 2, 1};
    return std::nullopt;
}

// Compares the ids as text, so "01" is kind 0, which leaves the caption empty and highlights
// nothing.
int kindOf(const QString &playId)
{
    if (playId == QLatin1String("1") || playId == QLatin1String("7"))
        return 1;
    if (playId == QLatin1String("2") || playId == QLatin1String("8"))
        return 2;
    if (playId == QLatin1String("3") || playId == QLatin1String("9"))
        return 3;
    return 0;
}

QString kindText(int kind, const QString &betName)
{
    switch (kind) {
    case 1:
        return QStringLiteral("大小单双 (%1)").arg(betName);
    case 2:
        return QStringLiteral("猜数字 (%1)").arg(betName);
    case 3:
        return QStringLiteral("特殊玩法 (%1)").arg(betName);
    default:
        return {};
    }
}

QString inIngots(const QString &amount) { return QStringLiteral("%1 元宝").arg(amount); }

}  // namespace

RecordRowContent RecordRowContent::withModel(const ResultModel &model)
{
    RecordRowContent row;
    const qint64 status = Strings::integerValue(model.Order_Status());
    // value() yields an empty string past the end, so a bet with fewer than four parts has an
    // empty amount, counted as 0 below.
    const QStringList bet = model.Bet_str().split(QLatin1Char(','));
    row.touzhuLX = bet.value(0);
    const QString amount = bet.value(3);

    row.qishuLab = QStringLiteral("%1 -- %2 期").arg(model.LotteryName(), model.Issue());
    row.orderTime = inIngots(model.Money());
    row.tureTime = model.Bet_Time().mid(2);
    row.winnerPaid = inIngots(model.Bonus());

    row.leixingInt = kindOf(model.PlayId());
    row.leixingLab.text = kindText(row.leixingInt, row.touzhuLX);

    // replace edits in place, hence the copy; "3,5,8" becomes "3 + 5 + 8".
    const QString numbers = QString(model.RealResult()).replace(QLatin1Char(','), QStringLiteral(" + "));
    const bool waiting = status == 1 || status == 2 || numbers.isEmpty();
    if (!waiting) {
        row.resultLab.text = QStringLiteral("%1 = %2").arg(numbers, model.SumValue());
        row.profitLossShown = true;
    }
    row.tureLleiText.text = model.RealWin();

    // Each side loses its fraction before the subtraction: a bonus of "19.8" on a stake of "10"
    // gives 19 - 10 = 9. The difference is taken in 64 bits, so it cannot overflow before the
    // clamp.
    const qint32 winOrLoss = clampToInt32(qint64(wholeNumber(model.Bonus())) - wholeNumber(amount));
    if (row.leixingInt == 2)
        row.touzhuLAB = QStringLiteral("投注号码");

    if (winOrLoss >= 1) {
        row.profitLoss = {QStringLiteral("+%1 元宝").arg(winOrLoss), RecordTone::Red, std::nullopt};
        if (row.leixingInt != 0)
            row.tureLleiText.highlight = firstOccurrence(row.tureLleiText.text, row.touzhuLX);
        switch (row.leixingInt) {
        case 1:
            row.leixingLab.highlight = insideBrackets(row.leixingLab.text, row.touzhuLX);
            break;
        case 2:
            row.leixingLab.highlight = guessedNumber(row.leixingLab.text);
            break;
        case 3:
            row.leixingLab.highlight = firstOccurrence(row.leixingLab.text, row.touzhuLX);
            break;
        default:
            break;
        }
    } else {
        // Break-even lands here too, as a green "0 元宝". A loss brings its own minus sign: 0 - 50
        // reads "-50 元宝".
        row.profitLoss = {QStringLiteral("%1 元宝").arg(winOrLoss), RecordTone::Green, std::nullopt};
    }

    if (waiting) {
        row.resultLab = {QStringLiteral("等待开奖"), RecordTone::Red, std::nullopt};
        row.tureLleiText = row.resultLab;
        row.profitLossShown = false;
    }
    // Runs after the waiting step because that one hides profitLoss: a cancelled bet without
    // numbers shows the waiting text and still its cancelled mark.
    if (status == -1) {
        row.profitLoss = {QStringLiteral("已撤单"), RecordTone::Grey, std::nullopt};
        row.profitLossShown = true;
    }
    return row;
}
