#include "ui/CellView.h"

#include <QTimer>

CellView::CellView(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

void CellView::afterDelayStopActivityIndicator(DelayBlock block)
{
    delayBlock = std::move(block);
    QTimer::singleShot(1500, this, [this] { activityIndicatorIsStartOrStop(); });
}

void CellView::activityIndicatorIsStartOrStop()
{
    isStartActivityIndicator = false;
    if (delayBlock)
        delayBlock(this);
}
