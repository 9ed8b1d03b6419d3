/*
 * Fills the share content from four fields of the reply; a reply that is not an object reads as an
 * empty one, so each field is then taken from an undefined value.
 */
#include "agency/ShareResouseModel.h"

#include "betting/ServerRecord.h"

#include <QJsonObject>

ShareResouseModel::ShareResouseModel(const QJsonValue &reply)
{
    const QJsonObject object = reply.toObject();
    imgurl = ServerRecord::fieldText(object.value(QStringLiteral("imgurl")));
    intro = ServerRecord::fieldText(object.value(QStringLiteral("intro")));
    shareurl = ServerRecord::fieldText(object.value(QStringLiteral("shareurl")));
    title = ServerRecord::fieldText(object.value(QStringLiteral("title")));
}
