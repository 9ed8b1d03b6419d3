#pragma once

// Lets the chat connection ask the member about a friend request with the
// platform's alert (AppHooks::friendRequest), which names the account that
// asks. One alert stands at a time: other accounts' requests wait their
// turn, and a request from an account already asking or waiting adds none.
void installFriendRequestPopUp();
