#pragma once
#include "platform/views/View.h"

class Button;
class Label;

// The follow-bet card, 280 x 280: who placed the bet, its issue, its name
// and its amount, with the cancel and confirm buttons.
class Custom : public View {
    Q_OBJECT
public:
    Custom();

    Label *username = nullptr;
    Label *qishu = nullptr;
    Label *leibie = nullptr;
    Label *jine = nullptr;
    Button *quedingButton = nullptr;
    Button *quxiaoButton = nullptr;
};
