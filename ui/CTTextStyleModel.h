#pragma once
#include "platform/views/Font.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

// The look of one rich text: its font and colours, the room kept for emoji
// and link icons, and how the text view lays out, highlights and sizes it.
// Views share one style with the markup processors they make.
struct CTTextStyleModel {
    QColor textColor = Qt::black;
    // Its line height, ascender and descender drive the layout.
    QFont font = Font::system(17);
    // Extra spacing between characters.
    double fontSpace = 0;
    // An emoji's picture; its width is the room kept for it.
    QSizeF faceSize{25, 25};
    // How far emoji and tag icons sit below the baseline.
    double faceOffset = 6;
    // A tag or link icon; its width is the room kept for it.
    QSizeF tagImgSize{14, 14};
    double lineSpace = 0;
    // Negative shows every line, 0 none.
    int numberOfLines = -1;
    bool urlUnderLine = false;
    bool emailUnderLine = false;
    bool phoneUnderLine = false;
    // The background behind a touched key, and how its rectangle is moved down and made taller.
    double highlightBackgroundRadius = 0;
    QColor highlightBackgroundColor = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1);
    double highlightBackgroundOffset = 0;
    double highlightBackgroundAdjustHeight = 0;
    // The view fits its height to the text.
    bool autoHeight = false;
    // Mentions, topics, keywords and clickable phrases, URLs and tags, e-mail addresses, phone numbers.
    QColor atColor = Qt::blue;
    QColor subjectColor = Qt::blue;
    QColor keyColor = Qt::blue;
    QColor urlColor = Qt::blue;
    QColor emailColor = Qt::blue;
    QColor phoneColor = Qt::blue;

    bool isAutoHeight() const { return autoHeight; }
};
