/*
 * Holds one block per view: a second delay request within the 1.5 s replaces it, so both timers
 * then run the newer block, after the flag is cleared.
 */
#include "ui/CellView.h"

#include "platform/core/Dispatch.h"

CellView::CellView(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

void CellView::afterDelayStopActivityIndicator(DelayBlock block)
{
    delayBlock = std::move(block);
    dispatch::mainAfter(1500, this, [this] { activityIndicatorIsStartOrStop(); });
}

void CellView::activityIndicatorIsStartOrStop()
{
    isStartActivityIndicator = false;
    if (delayBlock)
        delayBlock(this);
}
