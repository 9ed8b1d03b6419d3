#pragma once
#include "platform/views/View.h"

class TextView;

// The content of the mute pop-up, 275 x 440, with the reason text view.
class JinYanView : public View {
    Q_OBJECT
public:
    explicit JinYanView(const QRectF &frame = QRectF(0, 0, 275, 440));

    TextView *liYouTextView = nullptr;
};
