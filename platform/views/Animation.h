#pragma once
#include <functional>

// Block animations of views: `changes` sets frames, alphas, transforms and
// background colours; each change shows at once in the model (the getters
// return the new values) and the screen moves to it over `durationSec` with
// an ease-in-out curve. `completion` runs once, with finished = true when
// the animation ran to its end.
//
// Instant mode (for tests): every animation applies its changes and runs its
// completion before animate() returns, ignoring duration and delay.
namespace Animation {

using Changes = std::function<void()>;
using Completion = std::function<void(bool finished)>;

void animate(double durationSec, Changes changes, Completion completion = {});
void animate(double durationSec, double delaySec, Changes changes, Completion completion = {});

void setInstant(bool instant);
bool isInstant();

}  // namespace Animation
