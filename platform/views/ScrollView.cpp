#include "platform/views/ScrollView.h"

#include "platform/views/PanGesture.h"

#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kAnimatedScrollSeconds = 0.3;
constexpr double kGlideSeconds = 0.4;
// How far a released drag glides: its speed times this many seconds.
constexpr double kGlideReach = 0.25;
// A page turns when the release is at least this fast (points per second).
constexpr qreal kPageFlingSpeed = 300;

}  // namespace

ScrollView::ScrollView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), m_content(new View(QRectF(QPointF(0, 0), frame.size()), this)), m_pan(new PanGesture)
{
    setClipsToBounds(true);
    m_pan->setAction([this](GestureRecognizer &) { panned(); });
    m_pan->setShouldBegin([this](GestureRecognizer &) {
        if (!m_scrollEnabled)
            return false;
        const QPointF moved = m_pan->translationInView(this);
        const QPointF room = maximumContentOffset();
        return qAbs(moved.x()) > qAbs(moved.y()) ? room.x() > 0 : room.y() > 0;
    });
    addGestureRecognizer(m_pan);
    m_glide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_glide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOffset(value.toPointF()); });
    connect(&m_glide, &QVariantAnimation::finished, this, [this] {
        if (!m_scrollDelegate)
            return;
        if (m_glideDecelerates)
            m_scrollDelegate->scrollViewDidEndDecelerating(*this);
        else
            m_scrollDelegate->scrollViewDidEndScrollingAnimation(*this);
    });
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    m_content->setFrame(QRectF(-m_offset, size.expandedTo(bounds().size())));
    const QPointF inside = clamped(m_offset);
    if (inside != m_offset)
        applyOffset(inside);
}

QPointF ScrollView::maximumContentOffset() const
{
    const QSizeF shown = bounds().size();
    return QPointF(qMax<qreal>(0, m_contentSize.width() - shown.width()),
                   qMax<qreal>(0, m_contentSize.height() - shown.height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF most = maximumContentOffset();
    return QPointF(qBound<qreal>(0, offset.x(), most.x()), qBound<qreal>(0, offset.y(), most.y()));
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    m_glide.stop();
    const QPointF target = clamped(offset);
    if (animated && target != m_offset)
        glideTo(target, kAnimatedScrollSeconds, false);
    else
        applyOffset(target);
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (!enabled)
        m_pan->cancel();
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    QPointF offset = m_offset;
    const QRectF shown = visibleContentRect();
    if (rect.right() > shown.right())
        offset.rx() += rect.right() - shown.right();
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    if (rect.bottom() > shown.bottom())
        offset.ry() += rect.bottom() - shown.bottom();
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    setContentOffset(offset, animated);
}

QRectF ScrollView::visibleContentRect() const { return QRectF(m_offset, bounds().size()); }

void ScrollView::applyOffset(const QPointF &offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_content->setFrame(QRectF(-m_offset, m_content->bounds().size()));
    contentOffsetChanged();
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewDidScroll(*this);
}

void ScrollView::sizeChanged()
{
    m_content->setFrame(QRectF(-m_offset, m_contentSize.expandedTo(bounds().size())));
    const QPointF inside = clamped(m_offset);
    if (inside != m_offset)
        applyOffset(inside);
}

void ScrollView::glideTo(const QPointF &offset, double seconds, bool decelerating)
{
    m_glide.stop();
    m_glideDecelerates = decelerating;
    m_glide.setDuration(int(seconds * 1000));
    m_glide.setStartValue(m_offset);
    m_glide.setEndValue(offset);
    m_glide.start();
}

void ScrollView::panned()
{
    const QPointF room = maximumContentOffset();
    // Only the axes the content can scroll move.
    auto alongAxes = [&](QPointF p) {
        return QPointF(room.x() > 0 ? p.x() : 0, room.y() > 0 ? p.y() : 0);
    };
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        m_glide.stop();
        m_dragging = true;
        m_dragStartOffset = m_offset;
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case GestureRecognizer::State::Changed:
        applyOffset(clamped(m_dragStartOffset - alongAxes(m_pan->translationInView(this))));
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        m_dragging = false;
        const QPointF velocity = alongAxes(m_pan->velocityInView(this));
        QPointF target;
        if (m_paging) {
            auto page = [&](qreal offset, qreal start, qreal pageSize, qreal speed) {
                if (pageSize <= 0)
                    return offset;
                qreal index = std::round(offset / pageSize);
                if (speed < -kPageFlingSpeed)
                    index = std::floor(start / pageSize) + 1;
                else if (speed > kPageFlingSpeed)
                    index = std::ceil(start / pageSize) - 1;
                return index * pageSize;
            };
            target = clamped(QPointF(page(m_offset.x(), m_dragStartOffset.x(), bounds().width(), velocity.x()),
                                     page(m_offset.y(), m_dragStartOffset.y(), bounds().height(), velocity.y())));
        } else {
            target = clamped(m_offset - velocity * kGlideReach);
        }
        const bool glides = target != m_offset;
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewDidEndDragging(*this, glides);
        if (glides)
            glideTo(target, kGlideSeconds, true);
        break;
    }
    default:
        break;
    }
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    const QPointF room = maximumContentOffset();
    if (!m_scrollEnabled || (room.x() <= 0 && room.y() <= 0))
        return View::wheelEvent(event);
    QPointF step = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 2 : QPointF(event->pixelDelta());
    if (room.y() <= 0 && step.x() == 0)
        step = QPointF(step.y(), 0);
    setContentOffset(m_offset - step);
    event->accept();
}
