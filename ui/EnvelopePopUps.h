#pragma once

// Lets the API client show the pop-ups of its reply envelope with the
// app-wide pop-up object: its alerts and the dropped-sign-in notice
// (AppHooks::alert and AppHooks::droppedNotice).
void installEnvelopePopUps();
