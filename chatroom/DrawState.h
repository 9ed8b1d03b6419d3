#pragma once

// Where the draw clock stands with the lottery's current issue.
enum class DrawState {
    Waiting,           // no issue known yet, or asked again after a restart
    Open,              // counting down to the sealing
    Sealed,            // sealed until the next issue
    SaleStopped,       // the sale was stopped
    OutsideSaleHours,  // outside the lottery's daily hours
    Maintenance,
    Halt,              // the daily halt of lottery 3
};

// Bets go only on an open issue; every other state refuses them as sealed.
inline bool takesBets(DrawState state) { return state == DrawState::Open; }
