#pragma once

class LocalOperator;
class ProsodyFixture;

// The local run as scripts/run starts it, for the tests that walk it.
namespace local_run {

// Points the app at `chat` (started as the local run's chat server and desk),
// serves the local operator's handlers through `local` on the test's
// operator, and rebuilds the home screen on them.
void start(ProsodyFixture &chat, LocalOperator &local);
// Forgets the settings start made for the app.
void forgetSettings();

}  // namespace local_run
