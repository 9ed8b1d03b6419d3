#pragma once
#include "platform/views/View.h"

class Button;
class Label;
class TextField;

// The nickname card, 280 x 220: asks a member without a nickname for one.
class Nickname : public View {
    Q_OBJECT
public:
    Nickname();

    Label *tishiLab = nullptr;  // what went wrong, in red
    TextField *nickText = nullptr;
    Button *querenBut = nullptr;
    Button *quxiaoBut = nullptr;
};
