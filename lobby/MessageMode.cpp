#include "lobby/MessageMode.h"

#include "platform/core/Clock.h"

#include <QJsonObject>

namespace {

// Today and the five days before it.
constexpr qint64 recentDays = 5;

}  // namespace

MessageMode MessageMode::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    MessageMode record;
    MESSAGE_MODE_FIELDS(SERVER_RECORD_FILL)
    return record;
}

QString MessageMode::datePart() const { return m_Add_Time.section(QLatin1Char(' '), 0, 0); }

bool MessageMode::isRecentOn(const QDate &today) const
{
    // Calendar days, not seconds: a day that a daylight-saving change makes
    // 23 or 25 hours long is still one day.
    const QDate date = QDate::fromString(datePart(), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() && date.daysTo(today) <= recentDays;
}

QDate MessageMode::today() { return Clock::now().toLocalTime().date(); }
