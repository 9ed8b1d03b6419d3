/*
 * Reads a bet rule from the server's object and turns its odds text into a number and into the
 * texts shown. The odds stay stored as text; odds(), oddsText() and entryHasOdds() go through one
 * parser, so they agree on what counts as having odds.
 */
#include "betting/PlayModel.h"

#include "Common/Common.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

PlayModel PlayModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    PlayModel record;
    PLAY_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}

namespace {

std::optional<double> oddsOf(const QString &odds)
{
    bool ok = false;
    const double value = odds.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

bool PlayModel::entryHasOdds(const QJsonValue &entry)
{
    // Reads only the odds, up to the first rule that has them.
    const QJsonArray rules = entry.toObject().value(QStringLiteral("OddsList")).toArray();
    return std::any_of(rules.begin(), rules.end(), [](const QJsonValue &rule) {
        // The optional is tested for having a value, so odds of 0 count as odds.
        return rule.isObject() && oddsOf(ServerRecord::fieldText(rule.toObject().value(QStringLiteral("Odds"))));
    });
}

std::optional<double> PlayModel::odds() const { return oddsOf(m_Odds); }

std::optional<QString> PlayModel::oddsText(int decimals) const
{
    const std::optional<double> value = odds();
    if (!value)
        return std::nullopt;
    // A value of `decimals` other than 2 gives one digit.
    return decimals == 2 ? twoDecimalString(*value) : oneDecimalString(*value);
}

QString PlayModel::cellOddsText(int decimals) const
{
    return QStringLiteral("1:") + oddsText(decimals).value_or(QStringLiteral("--"));
}
