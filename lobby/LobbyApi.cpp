/*
 * Builds the addresses of the two room requests from the API base and the caller's ids.
 */
#include "lobby/LobbyApi.h"

#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"

namespace LobbyApi {

QString getRoomByParentID(qint64 parentID, qint64 lotteryID)
{
    return QStringLiteral("%1/Api/Room/GetRoomByParentID?parentID=%2&lottery_id=%3")
        .arg(GetIPUtil::getIP())
        .arg(parentID)
        .arg(lotteryID);
}

QString getIsEnterRoom(const QString &roomID)
{
    // One arg call fills the places in a single pass; in a chain, an encoded id holding %2F would
    // offer its %2 as the next place.
    return QStringLiteral("%1/api/user/GetIsEnterRoom?memberid=%2&roomid=%3&client_Ip=%4")
        .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
             FormEncoding::encodedText(roomID), AppState::shared()->WANIPAdress.get());
}

}  // namespace LobbyApi
