/*
 * Reads one muted member from a JSON element of the list reply.
 */
#include "chatroom/JinYanModel.h"

#include "Common/GetIPUtil.h"
#include "betting/ServerRecord.h"

#include <QJsonObject>

JinYanModel JinYanModel::initWithUrlModel(const QJsonValue &element)
{
    // toObject gives an empty object for any other kind of element, so the fields below are then
    // read as missing values.
    const QJsonObject object = element.toObject();
    JinYanModel model;
    model.memberid = ServerRecord::fieldText(object.value(QStringLiteral("memberid")));
    model.user = ServerRecord::fieldText(object.value(QStringLiteral("user_name")));
    model.nickName = ServerRecord::fieldText(object.value(QStringLiteral("nick_name")));
    // The two parts are joined as they are, with no separator added.
    model.faceImg = GetIPUtil::getImgIP() + ServerRecord::fieldText(object.value(QStringLiteral("picurl")));
    return model;
}
