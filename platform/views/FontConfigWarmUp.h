#pragma once

// The system's font configuration (fontconfig reads and matches its files,
// the largest part of the first text layout) loaded on a worker thread while
// the first screen is built; the first text layout waits for it instead of
// loading it again.
namespace FontConfigWarmUp {

// Starts loading, once; later calls do nothing.
void start();
// Returns once the loading that start() began has ended; at once when it never began.
void wait();
// On a worker thread, once the configuration is loaded: Qt's font database
// and the faces that stand in for characters the system font lacks, for
// Chinese and Latin text; every thread shares both. Needs the application object.
void prepareSystemFont();

}  // namespace FontConfigWarmUp
