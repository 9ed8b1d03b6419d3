#pragma once
#include <QColor>
#include <QString>

// An amount as the back office's lists print it: the value read as a number
// (missing, empty or not a number counts as 0), two decimals, "+" before a
// gain; `sign` says whether it was above (1), below (-1) or at 0.
struct SignedAmount {
    QString text;
    int sign = 0;

    static SignedAmount of(const QString &value);
    // Red for a gain, green for a loss, `atZero` for none.
    QColor color(const QColor &atZero) const;
};
