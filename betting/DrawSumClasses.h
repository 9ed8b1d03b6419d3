#pragma once
#include <QString>

// The bet classes of a draw. A sum is matched as the exact text "0" to "27"
// (no sign, spaces or leading zeros); any other text is in no class.
namespace DrawSumClasses {

// Size, parity, their combination and the extreme classes of a sum, joined
// by ",": "小" or "大", "单" or "双", the combination, then "极大" or "极小".
// A text that is no sum counts as big and even.
QString LotteryTypeWith(const QString &sum);

// The colour class of a sum ("红", "绿", "蓝", or empty), or "豹子" when the
// drawn numbers ("a,b,c") are three equal digits.
QString teshuTypeWith(const QString &sum, const QString &numbers);

}  // namespace DrawSumClasses
