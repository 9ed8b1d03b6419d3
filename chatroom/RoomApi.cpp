/*
 * Builds request addresses as text and sends nothing itself. Each function hands a path with
 * numbered places and a list of values to apiAddress, which encodes the values and puts the API
 * base in front. The base is asked for again on every call, so an address is not tied to an
 * earlier base.
 */
#include "chatroom/RoomApi.h"

#include "Common/GetIPUtil.h"
#include "platform/net/FormEncoding.h"

namespace {

// The API base followed by `path`, whose %1 to %9 take the encoded values in
// one pass (an escape such as "%25" in a value is not taken for a place).
QString apiAddress(const QString &path, const QStringList &values)
{
    // The base is copied whole and not searched for places; only `path` is.
    QString address = GetIPUtil::getIP();
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The length test comes first, so a "%" at the very end of the path does not read past it.
        // digitValue gives -1 for a character that is not a digit, which also means no place.
        const int place = i + 1 < path.size() && path[i] == QLatin1Char('%') ? path[i + 1].digitValue() : -1;
        // Places count from 1 and the list from 0: "%2" takes values[1]. A "%0" or a number beyond
        // the list is copied as ordinary text.
        if (place >= 1 && place <= values.size()) {
            address += FormEncoding::encodedText(values[place - 1]);
            // Steps over the digit; the loop's own step then leaves the place behind.
            ++i;
        } else {
            address += path[i];
        }
    }
    return address;
}

}  // namespace

namespace RoomApi {

QString getRoomTop10Chats(const QString &roomID)
{
    return apiAddress(QStringLiteral("/Api/Room/GetRoomTop10Chats?pagesize=10&page=1&roomid=%1"), {roomID});
}

QString getRoomRuleInfo(const QString &roomID)
{
    return apiAddress(QStringLiteral("/api/betting/GetRoomRuleInfo?roomid=%1"), {roomID});
}

QString getTotalInfo(const QString &guid, qint64 roomID2, qint64 lotteryID)
{
    // The list order must follow the place numbers: guid fills %1, roomID2 %2 and lotteryID %3.
    return apiAddress(QStringLiteral("/api/betting/GetTotalInfo?guid=%1&roomid=%2&lotteryid=%3"),
                      {guid, QString::number(roomID2), QString::number(lotteryID)});
}

QString getCurrentIssue(qint64 lotteryID)
{
    return apiAddress(QStringLiteral("/Api/Betting/GetCurrentIssue?lotteryid=%1"), {QString::number(lotteryID)});
}

QString getPreIssue(qint64 lotteryID)
{
    return apiAddress(QStringLiteral("/Api/Betting/GetPreIssue?lotteryid=%1"), {QString::number(lotteryID)});
}

QString getUserAmount(const QString &guid)
{
    return apiAddress(QStringLiteral("/Api/User/GetUserAmount?guid=%1"), {guid});
}

QString getPreProfitAndLossMoney(const QString &memberid, qint64 lotteryID)
{
    return apiAddress(QStringLiteral("/api/user/GetPreProfitAndLossMoney?memberid=%1&lotteryid=%2"),
                      {memberid, QString::number(lotteryID)});
}

QString getRoomRule(const QString &roomLevel)
{
    return apiAddress(QStringLiteral("/api/room/GetRoomRule?room_level=%1"), {roomLevel});
}

QString getNoWordUserStatus(const QString &memberid)
{
    return apiAddress(QStringLiteral("/api/room/GetNoWordUserStatus?memberid=%1"), {memberid});
}

}  // namespace RoomApi
