#pragma once
#include <QString>

// Addresses of the room's requests on the API base. Every value is
// percent-encoded into its place, wherever it came from.
namespace RoomApi {

QString getRoomTop10Chats(const QString &roomID);
QString getRoomRuleInfo(const QString &roomID);
QString getTotalInfo(const QString &guid, qint64 roomID2, qint64 lotteryID);
QString getCurrentIssue(qint64 lotteryID);
QString getPreIssue(qint64 lotteryID);
QString getUserAmount(const QString &guid);
QString getPreProfitAndLossMoney(const QString &memberid, qint64 lotteryID);
QString getRoomRule(const QString &roomLevel);
QString getNoWordUserStatus(const QString &memberid);

}  // namespace RoomApi
