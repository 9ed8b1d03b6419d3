#pragma once
#include "platform/views/ScrollView.h"

// The scroll view of the screen layouts whose content holds buttons.
// Touches reach the buttons at once, and a drag that starts on a button
// scrolls: the base scroll view already behaves so, and myScrollView names
// that contract for its users and tests.
class myScrollView : public ScrollView {
    Q_OBJECT
public:
    using ScrollView::ScrollView;
};
