#pragma once
#include "betting/ServerRecord.h"

#include <QDate>
#include <QJsonValue>
#include <QString>

// The fields of a notice or personal message, each named as the server's key.
#define MESSAGE_MODE_FIELDS(X) \
    X(row_number) X(Id) X(Title) X(Message) X(Type) X(ClassId) X(Add_Time) X(MemberId) X(Push_Type) X(IsRead)

// One notice to all members or one personal message. Add_Time is the day
// ("yyyy-MM-dd"), a blank and the time of day; IsRead is "1" for a read
// personal message.
class MessageMode {
public:
    MessageMode() = default;

    // From one object of a list reply; anything but an object gives an empty record.
    static MessageMode withDictionary(const QJsonValue &dictionary);

    MESSAGE_MODE_FIELDS(SERVER_RECORD_ACCESSOR)

    // Add_Time up to its first blank.
    QString datePart() const;
    // Dated `today` or up to five calendar days before, or later; a date that
    // does not read as "yyyy-MM-dd" is never recent.
    bool isRecentOn(const QDate &today) const;
    // Today's date in the device's time zone.
    static QDate today();

private:
    MESSAGE_MODE_FIELDS(SERVER_RECORD_MEMBER)
};
