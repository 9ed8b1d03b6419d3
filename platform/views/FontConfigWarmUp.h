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
// On a worker thread, once the configuration is loaded: Qt's font database,
// which every thread shares. Faces and font engines are not: each thread
// loads its own, so the main thread's are left to its first text. Needs the
// application object.
void prepareFontDatabase();

}  // namespace FontConfigWarmUp
