#include "betting/PlayModel.h"

#include "Common/Common.h"

#include <QJsonObject>
#include <cmath>

PlayModel PlayModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    PlayModel record;
    PLAY_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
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
