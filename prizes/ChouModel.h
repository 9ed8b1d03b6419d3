#pragma once
#include <QJsonValue>
#include <QString>

// One win of the member's draw record: the amount, the star level and the
// time, split into the day (before the first blank) and the time of day
// (after it, up to the next blank).
class ChouModel {
public:
    ChouModel() = default;

    // From one object of a reply; other keys are ignored.
    static ChouModel withDictionary(const QJsonValue &dictionary);

    const QString &money() const { return m_money; }
    const QString &level() const { return m_level; }
    const QString &day() const { return m_day; }
    const QString &hour() const { return m_hour; }

private:
    QString m_money;
    QString m_level;
    QString m_day;
    QString m_hour;
};
