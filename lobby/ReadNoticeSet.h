#pragma once
#include <QString>
#include <QStringList>

// The notices a member has opened on this device, kept in the user defaults
// per member id under "<member id>gonggao", as the ids the server sent.
// Never pruned, not even at sign-out.
namespace ReadNoticeSet {

QString key(const QString &memberid);
QStringList read(const QString &memberid);
// Stores an empty set when the key holds nothing or an empty array.
void createIfEmpty(const QString &memberid);
// Adds the notice id at the end of the member's set.
void add(const QString &memberid, const QString &noticeId);

}  // namespace ReadNoticeSet
