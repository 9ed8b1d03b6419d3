#pragma once

// Lets the chat connection ask the member about a friend request with the
// platform's alert (AppHooks::friendRequest).
void installFriendRequestPopUp();
