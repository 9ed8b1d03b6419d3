#pragma once
#include <QtGlobal>

// The lotteries of the rooms, by the ids the server knows them by. An id
// the app does not know keeps its value and matches none of the names.
enum class Lottery : qint64 {
    Beijing = 1,  // "北京28", sold from 9:00 to 23:55
    Night = 2,    // sold from 00:00 to 09:00
    Canada = 3,   // "加拿大28", sold all day but for its daily halt
};

inline Lottery lotteryOf(qint64 lotteryID) { return Lottery(lotteryID); }
