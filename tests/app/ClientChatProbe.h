#pragma once
#include <QString>

class NavigationController;

// The client service chat on top of a navigation stack, read through a unit of
// its own: the room's screens, whose headers clash with the chat's, stay out.
namespace client_chat_probe {

// The sender of the chat's first message (its welcome), or empty while the
// chat is not on top or has no message yet.
QString firstSender(NavigationController *navigation);
// Sends `text` from the chat on top; false without one.
bool send(NavigationController *navigation, const QString &text);
// The text of the chat's last message when it was received, else empty.
QString lastReceivedText(NavigationController *navigation);
// Taps the view tagged `tag` in the chat's last row (1991 a form's bubble,
// 1990 an article's row); false while there is none.
bool tapInLastRow(NavigationController *navigation, int tag);
// The text of the form page over the chat, or of the article page on top;
// empty while neither shows.
QString pageText(NavigationController *navigation);
// Closes the form page over the chat; false without one.
bool closeForm(NavigationController *navigation);

}  // namespace client_chat_probe
