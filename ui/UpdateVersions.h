#pragma once
#include "platform/views/View.h"

class Button;

// The update card, 280 x 120: a heading and the one button that takes the
// member to the new version.
class UpdateVersions : public View {
    Q_OBJECT
public:
    UpdateVersions();

    Button *quedingBut = nullptr;
};
