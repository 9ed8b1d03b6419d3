/*
 * Asks the server to mute or ban a member and, once it has accepted, tells the owner by a toast
 * and the room by a group message. The reply handler works on copies of its values, and the notice
 * goes out only after the server's yes, so a refused request shows the server's text and announces
 * nothing.
 */
#include "chatroom/ChatRoomJinYan.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "chatroom/MessageKind.h"
#include "Common/XMPPManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

ChatRoomJinYan::ChatRoomJinYan(QObject *room, const QString &roomID)
    : QObject(room), m_room(room), m_roomID(roomID), httpManger(new AFHttpRequestManager(this))
{
}

// Code "2" gives "一个月"; "4", "-1" and text that is no number give an empty string, as the range is
// checked before the index is used.
QString ChatRoomJinYan::durationText(const QString &timeNum)
{
    static const QStringList texts = {QStringLiteral("一小时"), QStringLiteral("一天"), QStringLiteral("一个月"),
                                      QStringLiteral("永久")};
    bool ok = false;
    const int code = timeNum.toInt(&ok);
    return ok && code >= 0 && code < texts.size() ? texts[code] : QString();
}

// The URL's six values are filled by a single arg call, in one pass, so a percent sign with digits
// inside an encoded value is not taken for a later place marker.
void ChatRoomJinYan::requestJinYanMember(const QString &memberId, const QString &nickName, const QString &timeNum,
                                         const QString &reson, const QString &state)
{
    // Every value is encoded: the target's id comes from another member's message.
    const QString url = QStringLiteral("%1/api/room/SetRoomNoWord?memberid=%2&banMemberid=%3&banType=%4&state=%5&reason=%6")
                            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()),
                                 FormEncoding::encodedText(memberId), FormEncoding::encodedText(timeNum), FormEncoding::encodedText(state),
                                 FormEncoding::encodedText(reson));
    const QString roomID = m_roomID;
    httpManger->httpGetOnce(
        url, {}, m_room,
        [memberId, nickName, timeNum, reson, state, roomID](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1) {
                Common::showNoNetWorkView(envelope.value(QStringLiteral("msg")).toString());
                return;
            }
            QString notice;
            if (state == QLatin1String("1")) {
                Common::showLoginXmppSuccView(QStringLiteral("禁言成功"));
                notice = QStringLiteral("%1，已被房间管理员禁言，时长%2，禁言理由:%3")
                             .arg(nickName, durationText(timeNum), reson.isEmpty() ? QStringLiteral("无") : reson);
            } else if (state == QLatin1String("3")) {
                Common::showLoginSuccView(QStringLiteral("封禁账号成功"));
                notice = QStringLiteral("%1，已被房间管理员封禁账号。").arg(nickName);
            } else {
                // Another state is still sent to the server, but its success brings neither a
                // toast nor a notice.
                return;
            }
            XMPPManager::sharedManager()->sendGroupJinYanMessage(notice, roomID, typeText(MessageKind::Brief), memberId,
                                                                 nullptr, {});
        },
        [](const QString &) {});
}
