#pragma once
#include "platform/views/View.h"

#include <functional>

class ActivityIndicator;
class Button;

// The row view of a chat message: its time text and the sending state. The
// chat screens build and lay out the time, the spinner and the resend button.
class CellView : public View {
    Q_OBJECT
public:
    using DelayBlock = std::function<void(CellView *)>;

    explicit CellView(const QRectF &frame = {}, QWidget *parent = nullptr);

    QString messageTime;
    ActivityIndicator *messActivityIndicator = nullptr;
    Button *messFailBtn = nullptr;
    bool isSendMessFail = false;
    bool isStartActivityIndicator = false;
    DelayBlock delayBlock;

    // Keeps the block and, 1.5 s later on the main thread, stops the spinner
    // flag and calls the block with this view.
    void afterDelayStopActivityIndicator(DelayBlock block);
    void activityIndicatorIsStartOrStop();
};
