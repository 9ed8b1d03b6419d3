#pragma once
#include "wallet/WithdrawalGate.h"

class NavigationController;

namespace WithdrawalGate {

// Runs the gate on `facts`. On a refusal it shows the app's pop-up with its
// text and button style; the OK opens the screen of the refused step: the
// phone binding and the withdrawal password through the app's hooks, the
// bank card pushed on `navigation` (when that is still there). True when
// a step refused.
bool refuse(const Facts &facts, Copy copy, NavigationController *navigation, Step lastStep = Step::Card);

}  // namespace WithdrawalGate
