#pragma once
#include <QObject>
#include <QString>
#include <functional>

// Claiming one gift at the server: a form POST of its id over a connection
// of its own (not the API client's), with the signed-in member's tokens.
namespace GiftClaim {

// `done` gets true only when the server answered "flag" 1. A member who is
// not signed in (no id or tokens), an unreadable answer, another flag and a
// transport failure give false; the sign-out flags also get the API
// client's sign-out handling. Nothing runs once `context` has gone.
void send(const QString &giftid, QObject *context, std::function<void(bool accepted)> done);

}  // namespace GiftClaim
