/*
 * Shows progress as a child bar that takes up the fraction m_progress of the view's width: at
 * 0.25, a view 200 wide has a bar of 50. Changes of progress and of size both go through barFrame,
 * so the filled share survives a resize.
 */
#include "platform/views/ProgressView.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"

namespace {

constexpr double kProgressBarSeconds = 0.25;

}  // namespace

ProgressView::ProgressView(const QRectF &frame, QWidget *parent) : View(frame, parent), m_bar(new View)
{
    setTrackTintColor(Color::rgb(182, 182, 182));
    setProgressTintColor(Color::hex(0x007aff));
    m_bar->setFrame(barFrame());
    addSubview(m_bar);
}

void ProgressView::setProgress(float progress, bool animated)
{
    m_progress = qBound(0.0f, progress, 1.0f);
    // progress() gives the new value at once; only the bar's frame is animated.
    Animation::animate(this, animated ? kProgressBarSeconds : 0, [this] { m_bar->setFrame(barFrame()); });
}

void ProgressView::sizeChanged() { m_bar->setFrame(barFrame()); }

QRectF ProgressView::barFrame() const { return QRectF(0, 0, bounds().width() * m_progress, bounds().height()); }
