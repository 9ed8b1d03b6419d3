#pragma once
#include "platform/views/Label.h"

#include <QList>
#include <QString>

// A text with its own colours over parts of it.
struct AttributedText {
    QString string;
    QList<Label::ColorRange> colorRanges;
};
