#pragma once
#include "platform/views/View.h"

class Button;

// The floating customer-service button: one button filling the view, with
// a red dot when a service message was waiting as it was built. It adds
// itself to no window.
class SuspensionAssistiveTouch : public View {
    Q_OBJECT
public:
    explicit SuspensionAssistiveTouch(const QRectF &frame);

    Button *touchButton() const { return m_touchButton; }

private:
    Button *m_touchButton;
};
