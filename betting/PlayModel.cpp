#include "betting/PlayModel.h"

#include "Common/Common.h"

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

QList<PlayModel> PlayModel::listOfEntry(const QJsonValue &entry)
{
    return ServerRecord::listOf<PlayModel>(entry.toObject().value(QStringLiteral("OddsList")));
}

bool PlayModel::entryHasOdds(const QJsonValue &entry)
{
    const QList<PlayModel> rules = listOfEntry(entry);
    return std::any_of(rules.begin(), rules.end(), [](const PlayModel &rule) { return rule.odds().has_value(); });
}

std::optional<double> PlayModel::odds() const
{
    bool ok = false;
    const double value = m_Odds.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> PlayModel::oddsText(int decimals) const
{
    const std::optional<double> value = odds();
    if (!value)
        return std::nullopt;
    return decimals == 2 ? twoDecimalString(*value) : oneDecimalString(*value);
}

QString PlayModel::cellOddsText(int decimals) const
{
    return QStringLiteral("1:") + oddsText(decimals).value_or(QStringLiteral("--"));
}
