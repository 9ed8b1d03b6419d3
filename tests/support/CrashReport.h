#pragma once

// On a crash, writes the call stack to standard error before the process
// dies as it would have, so a crash in a test run says where it happened.
void reportCrashes();
