#include "agency/VipEmode.h"

#include "platform/core/Strings.h"

#include <QJsonObject>

#include <cstdio>

namespace {

// A bound as the tier row prints it: single precision, no decimals.
double singlePrecision(const QString &text) { return double(float(Strings::leadingDouble(text))); }

}  // namespace

VipEmode VipEmode::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    VipEmode record;
    VIP_EMODE_FIELDS(SERVER_RECORD_FILL)
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    return record;
}

QString VipEmode::moneyRange() const
{
    // The C library's rounding: to the nearest, halves to even.
    char text[96];
    std::snprintf(text, sizeof text, "%.f-%.f", singlePrecision(m_start_money), singlePrecision(m_end_money));
    return QString::fromLatin1(text);
}

QString VipEmode::conditionText() const
{
    return Strings::integerValue(QJsonValue(m_userstatus)) < 0 ? QStringLiteral("未满足") : QStringLiteral("满足");
}
