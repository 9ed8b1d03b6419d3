#pragma once

// The process's setenv, unsetenv and putenv, for the tests: cases change the
// environment while library threads read it (GIO's workers, gettext under
// them), and the C library's own setenv frees the array those reads walk.
// These publish a new array and keep every earlier one, so a read in progress
// finishes on what it started with. Called once from main, it ties them into
// the test program.
namespace safe_environment {
void install();
}
