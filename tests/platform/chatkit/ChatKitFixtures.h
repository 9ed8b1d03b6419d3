#pragma once
#include "platform/chatkit/ChatMessageModel.h"

#include <QJsonArray>
#include <QJsonObject>

// Service messages for the kit's tests.
namespace chatkit_fixtures {

CustomerServiceMessage message(int bodyKind, bool sent, const QJsonObject &ext = {}, const QString &text = {});
MessageModelPtr model(int bodyKind, bool sent, const QJsonObject &ext = {}, const QString &text = {});
// The ext of each rich kind, as the desk sends it.
QJsonObject trackExt();
QJsonObject orderExt();
QJsonObject menuExt(bool withItems);
QJsonObject invitationExt();
QJsonObject formExt();
QJsonObject articlesExt(int count);
QJsonObject bigEmojiExt();
QJsonObject transferExt(bool done = false);

}  // namespace chatkit_fixtures
