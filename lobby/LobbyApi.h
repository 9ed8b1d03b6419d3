#pragma once
#include <QString>

// Addresses of the lobby's room requests on the API base. Member and room
// ids are percent-encoded into their places; the public address goes in as
// the application delegate keeps it, already URL-ready.
namespace LobbyApi {

// The room grades of a lottery (parent 1 or 34) or the rooms of one grade.
QString getRoomByParentID(qint64 parentID, qint64 lotteryID);
// Whether the signed-in member may enter the grade or room `roomID`.
QString getIsEnterRoom(const QString &roomID);

}  // namespace LobbyApi
