/*
 * Sorts a service message into the kind its cell is built for and fills the row model from it. The
 * model's constructor calls messageKindOf once and keeps the answer, so a later change to the
 * message's ext does not change kind.
 */
#include "platform/chatkit/ChatMessageModel.h"

#include <QJsonArray>

namespace {

// A missing key or a value of another type gives an empty object, so nested lookups need no checks
// between the steps.
QJsonObject objectAt(const QJsonObject &object, const QString &key) { return object.value(key).toObject(); }

bool hasChoiceEntries(const QJsonObject &msgtype)
{
    const QJsonObject choice = objectAt(msgtype, QStringLiteral("choice"));
    return choice.contains(QStringLiteral("items")) || choice.contains(QStringLiteral("list"));
}

}  // namespace

ServiceMessageKind messageKindOf(const CustomerServiceMessage &message)
{
    if (message.body.kind != CustomerServiceMessage::Text)
        return ServiceMessageKind::Plain;
    const QJsonObject &ext = message.ext;
    const QJsonObject msgtype = objectAt(ext, QStringLiteral("msgtype"));
    const bool received = message.direction == CustomerServiceMessage::Direction::Receive;
    const QString ctrlType = objectAt(ext, QStringLiteral("weichat")).value(QStringLiteral("ctrlType")).toString();
    // The order of the tests decides when several keys are present: a msgtype with both "track"
    // and "choice" is a Track.
    if (msgtype.contains(QStringLiteral("track")))
        return ServiceMessageKind::Track;
    if (msgtype.contains(QStringLiteral("order")))
        return ServiceMessageKind::Order;
    if (hasChoiceEntries(msgtype))
        return ServiceMessageKind::Menu;
    if (received && ctrlType == QLatin1String("inviteEnquiry"))
        return ServiceMessageKind::Invitation;
    if (received && ext.value(QStringLiteral("type")).toString() == QLatin1String("html/form"))
        return ServiceMessageKind::Form;
    if (msgtype.contains(QStringLiteral("articles")))
        return ServiceMessageKind::Articles;
    if (objectAt(msgtype, QStringLiteral("customMagicEmoji")).contains(QStringLiteral("url")))
        return ServiceMessageKind::BigEmoji;
    if (received && ctrlType == QLatin1String("TransferToKfHint"))
        return ServiceMessageKind::TransferHint;
    return ServiceMessageKind::Plain;
}

// Bodies other than text leave text empty. The media paths and picture names keep their empty
// defaults here.
ChatMessageModel::ChatMessageModel(const CustomerServiceMessage &message_)
    : message(message_),
      isSender(message_.direction == CustomerServiceMessage::Direction::Send),
      bodyType(message_.body.kind),
      kind(messageKindOf(message_)),
      text(message_.body.kind == CustomerServiceMessage::Text ? message_.body.text : QString())
{
}
