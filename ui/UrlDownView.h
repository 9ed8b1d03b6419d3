#pragma once
#include "platform/views/View.h"

class Button;

// The download-update card, 280 x 182: a heading, a line of text and the
// one button that takes the member to the new version.
class UrlDownView : public View {
    Q_OBJECT
public:
    UrlDownView();

    Button *downAction = nullptr;
};
