#pragma once
#include "platform/views/View.h"

class Button;
class Label;

// The dropped-sign-in notice card, 280 x 190: a heading, the message and
// the button that acknowledges it.
class Dropped : public View {
    Q_OBJECT
public:
    Dropped();

    Label *tishi1 = nullptr;  // the message
    Label *tishi2 = nullptr;  // the heading
    Button *knowButton = nullptr;
};
