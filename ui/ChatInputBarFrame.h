#pragma once
#include <QtGlobal>

class TextView;
class View;

// The bar the chat screens type in, at the foot of `screen`: on a tall
// screen a filler of the bar's grey below it, the grey bar with its top line,
// and a white rounded box holding a text view in the 15-point system font.
// The screen adds its buttons to the bar and its handlers to the text view.
struct ChatInputBarFrame {
    struct Geometry {
        qreal barHeight;
        qreal bottomInset;  // between the bar and the screen's foot
        qreal boxLeft;
        qreal boxWidthLess;   // the box is the screen's width less this
        qreal textWidthLess;  // the text view is the screen's width less this
    };

    static ChatInputBarFrame add(View *screen, const Geometry &geometry);

    View *bar = nullptr;
    TextView *textView = nullptr;
};
