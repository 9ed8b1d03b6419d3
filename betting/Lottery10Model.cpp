/*
 * Fills a draw record from a server object and answers questions about it from the stored texts.
 * The field list macro drives the filling, so a field added there is read here as well.
 */
#include "betting/Lottery10Model.h"

#include "platform/core/Strings.h"

#include <QJsonObject>

Lottery10Model Lottery10Model::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    Lottery10Model record;
    LOTTERY10_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}

bool Lottery10Model::isDrawn() const { return !m_RealResult.isEmpty(); }

bool Lottery10Model::isFinal() const { return Strings::integerValue(m_Status) >= 4; }

bool Lottery10Model::isSaleStopped() const { return m_Status == QLatin1String("-1"); }

QString Lottery10Model::resultClock() const
{
    // "yyyy-MM-dd HH:mm:ss": the hour and minute stand at 11 to 15.
    constexpr int at = 11, length = 5;
    // At least 16 characters are needed: "2024-05-01 13:45:00" gives "13:45", a bare date gives
    // nothing.
    if (m_Result_Time.size() < at + length)
        return {};
    return m_Result_Time.mid(at, length);
}

QString Lottery10Model::numbersJoinedBy(const QString &separator) const
{
    // replace() changes its string in place, so it works on a copy and the record stays as it was.
    return QString(m_RealResult).replace(QLatin1Char(','), separator);
}
