#pragma once

class QObject;

// Requests that outlive their screen belong to the member who made them.
// Their context lives while that member stays signed in; at sign-out, or
// when another member signs in, it goes and drops their answers (neither of
// a request's blocks runs), so an answer never changes the record of, or
// shows anything to, a member who did not ask. The requests themselves go
// on to their end: what the leaving member asked for, their sign-out among
// it, reaches the server all the same.
namespace MemberRequests {

// The context for a request made now, for the member signed in now.
QObject *context();
// A context that goes with the member's, or with `owner` if that goes first.
QObject *contextWhile(QObject *owner);
// The context for a request `screen` makes: while a member is signed in,
// it goes with the screen or with that member, whichever goes first; a
// member's context stays as it is; without a member, the screen itself.
QObject *forScreen(QObject *screen);
// The signed-in member changed: the requests made for the one before are dropped.
void memberChanged();

}  // namespace MemberRequests
