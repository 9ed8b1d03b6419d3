#pragma once

// The GL context that every GL context made after it shares with, as Qt makes
// one with the application object when asked to. The web engine needs it
// before its first page, and a video widget made without it at times shows
// no picture. Made by the first web view or video instead, so that start-up
// makes no GL context and maps no GL driver. Main thread.
namespace SharedGlContext {

// Makes it once, unless there is one already.
void prepare();

}  // namespace SharedGlContext
