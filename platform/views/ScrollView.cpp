/*
 * Shows a window onto a larger content view by giving that view the negated offset as its
 * position. Drags, wheel steps, animated moves and glides all end in applyOffset, which moves the
 * content and the indicator bars and then tells the subclass, the delegate and the signal's
 * listeners. A drag runs through panned() and then released(), which picks a resting offset and
 * hands it to glideTo(). The limits are worked out anew from content size, insets and bounds at
 * each use, so a change of any of them counts at once. While a drag or glide runs,
 * keepOffsetInside holds back, so the offset may lie outside those limits until it ends.
 */
#include "platform/views/ScrollView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Color.h"
#include "platform/views/PanGesture.h"

#include <QScopedValueRollback>
#include <QWheelEvent>

#include <cmath>

namespace {

// An animated setContentOffset takes the first time, the glide or page turn after a release the
// second, and the return from past an edge the third.
constexpr double kAnimatedScrollSeconds = 0.3;
constexpr double kGlideSeconds = 0.4;
constexpr double kSpringBackSeconds = 0.3;
// How far a released drag glides: its speed times this many seconds.
constexpr double kGlideReach = 0.25;
// A page turns when the release is at least this fast (points per second).
constexpr qreal kPageFlingSpeed = 300;
// Past an edge, a drag of d points moves the content (1 - 1 / (d * k / size + 1)) * size.
constexpr qreal kRubberBandStiffness = 0.55;
constexpr qreal kIndicatorThickness = 2.5;
constexpr qreal kIndicatorMargin = 2;
// Keeps the bar visible when the content is very long or is pulled far past an edge.
constexpr qreal kIndicatorLeastLength = 7;
constexpr int kIndicatorFadeMs = 400;

// Returns a value inside the range unchanged and shortens only the part beyond it. With size 600
// and least 0, a value of -100 comes back as about -50.4. The shortened part grows ever more
// slowly and stays below `size`, however far the drag goes.
qreal rubberBand(qreal value, qreal least, qreal most, qreal size)
{
    auto resisted = [size](qreal beyond) {
        // A view without extent would divide by zero, so it allows no pull at all.
        return size <= 0 ? 0 : (1 - 1 / (beyond * kRubberBandStiffness / size + 1)) * size;
    };
    if (value < least)
        return least - resisted(least - value);
    if (value > most)
        return most + resisted(value - most);
    return value;
}

}  // namespace

ScrollView::ScrollView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      m_content(new View(QRectF(QPointF(0, 0), frame.size()), this)),
      m_pan(new PanGesture),
      m_glide(
          [this](qreal t) {
              // Only a glide that follows a drag counts as moved by the member; an offset the app
              // animates leaves the flag false. The rollback restores the flag after each step,
              // once the listeners called by applyOffset have read it.
              const QScopedValueRollback byMember(m_movedByMember, m_glideDecelerates);
              applyOffset(m_glideFrom + (m_glideTo - m_glideFrom) * t);
          },
          [this] { glideEnded(); }),
      m_verticalIndicator(new View),
      m_horizontalIndicator(new View),
      m_indicatorFade(new DispatchTimer(kIndicatorFadeMs, false, [this] { fadeIndicators(); }, this))
{
    setClipsToBounds(true);
    m_pan->setAction([this](GestureRecognizer &) { panned(); });
    m_pan->setShouldBegin([this](GestureRecognizer &) {
        if (!m_scrollEnabled)
            return false;
        const QPointF moved = m_pan->translationInView(this);
        // The larger part of the movement names the axis, and a tie counts as vertical. A move of
        // (30, 10) begins a drag only if the content moves horizontally.
        return movesAlong(qAbs(moved.x()) > qAbs(moved.y()) ? Qt::Horizontal : Qt::Vertical);
    });
    addGestureRecognizer(m_pan);
    m_glide.setEasingCurve(QEasingCurve::OutCubic);
    for (View *indicator : {m_verticalIndicator, m_horizontalIndicator}) {
        indicator->setBackgroundColor(Color::rgb(0, 0, 0, 0.35));
        indicator->setCornerRadius(kIndicatorThickness / 2);
        indicator->setUserInteractionEnabled(false);
        indicator->setHidden(true);
        // Added as a fixed subview because an ordinary one goes into the content view and would
        // scroll away with it.
        addFixedSubview(indicator);
    }
}

void ScrollView::fadeIndicators()
{
    // While a finger holds the content still, no offset change shows the bars again, so the timer
    // is started once more instead of hiding them.
    if (m_dragging || isDecelerating())
        return m_indicatorFade->start();
    m_verticalIndicator->setHidden(true);
    m_horizontalIndicator->setHidden(true);
}

ScrollView::~ScrollView() = default;

void ScrollView::addFixedSubview(View *view)
{
    addChildView(view);
    // A view added later would otherwise cover the bars.
    for (View *indicator : {m_verticalIndicator, m_horizontalIndicator})
        if (indicator && indicator != view)
            indicator->raise();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    // The content view is at least as large as the scroll view: a content of 375 x 200 in a view
    // of 375 x 600 gets a frame of 375 x 600. The limits still use m_contentSize, so such a
    // content has no room to scroll.
    m_content->setFrame(QRectF(-m_offset, size.expandedTo(bounds().size())));
    keepOffsetInside();
    emit contentGeometryChanged();
}

// An offset left outside the new range stays there until the next offset set by the app, or until
// a new content size, a resize or the end of a glide brings it back.
void ScrollView::setContentInset(const QMarginsF &inset)
{
    m_inset = inset;
    emit contentGeometryChanged();
}

// Switching off hides the bar now; switching on shows it at the next move.
void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVerticalIndicator = shows;
    if (!shows)
        m_verticalIndicator->setHidden(true);
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontalIndicator = shows;
    if (!shows)
        m_horizontalIndicator->setHidden(true);
}

QPointF ScrollView::minimumContentOffset() const { return QPointF(-m_inset.left(), -m_inset.top()); }

// With a content 1000 high, insets of 64 above and 50 below and a view 600 high, y runs from -64
// to 450. A content 100 high would give -450, so the smallest offset is taken instead. The largest
// is thus never below the smallest, which qBound in clamped() relies on.
QPointF ScrollView::maximumContentOffset() const
{
    const QSizeF shown = bounds().size();
    const QPointF least = minimumContentOffset();
    return QPointF(qMax(least.x(), m_contentSize.width() + m_inset.right() - shown.width()),
                   qMax(least.y(), m_contentSize.height() + m_inset.bottom() - shown.height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF least = minimumContentOffset();
    const QPointF most = maximumContentOffset();
    return QPointF(qBound(least.x(), offset.x(), most.x()), qBound(least.y(), offset.y(), most.y()));
}

// The always-bounce flag has no effect unless bounce itself is on.
bool ScrollView::bouncesVertically() const
{
    return m_bounces && (m_alwaysBounceVertical || maximumContentOffset().y() > minimumContentOffset().y());
}

bool ScrollView::bouncesHorizontally() const
{
    return m_bounces && maximumContentOffset().x() > minimumContentOffset().x();
}

bool ScrollView::movesAlong(Qt::Orientation axis) const
{
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    return axis == Qt::Horizontal ? room.x() > 0 || bouncesHorizontally() : room.y() > 0 || bouncesVertically();
}

// Each axis is treated apart, so a content that bounces only vertically still stops dead at its
// left and right edges.
QPointF ScrollView::rubberBanded(const QPointF &offset) const
{
    const QPointF least = minimumContentOffset();
    const QPointF most = maximumContentOffset();
    const QPointF inside = clamped(offset);
    return QPointF(
        bouncesHorizontally() ? rubberBand(offset.x(), least.x(), most.x(), bounds().width()) : inside.x(),
        bouncesVertically() ? rubberBand(offset.y(), least.y(), most.y(), bounds().height()) : inside.y());
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    glideContentOffset(offset, animated ? kAnimatedScrollSeconds : 0);
}

// A move to the offset already shown starts no glide, so it brings no end-of-animation call to the
// delegate.
void ScrollView::glideContentOffset(const QPointF &offset, double seconds)
{
    m_glide.stop();
    const QPointF target = clamped(offset);
    if (seconds > 0 && target != m_offset)
        glideTo(target, seconds, false);
    else
        applyOffset(target);
}

// This bars drags and the wheel, while offsets set by the app still apply. A drag under way is
// cancelled too, and panned() treats a cancelled drag like a release.
void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (!enabled)
        m_pan->cancel();
}

bool ScrollView::isDecelerating() const { return m_glide.isRunning(); }

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    QPointF offset = m_offset;
    const QRectF shown = visibleContentRect();
    if (rect.right() > shown.right())
        offset.rx() += rect.right() - shown.right();
    // Compared with the offset as already moved for the right edge, so the left edge wins when
    // both cannot fit. In a view 300 wide at 0, a rect from 250 to 650 first asks for 350 and then
    // settles at 250. Top wins over bottom in the same way.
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
    // Listeners hear of real changes only, so setting the same offset again from a callback does
    // not loop.
    if (offset == m_offset)
        return;
    // The offset and the frame are updated before anyone is told, so a callback reads the new
    // position.
    m_offset = offset;
    m_content->setFrame(QRectF(-m_offset, m_content->bounds().size()));
    showIndicators();
    contentOffsetChanged();
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewDidScroll(*this);
    emit didScroll();
}

// A drag, or the glide or spring-back after one, may hold the content past
// its edges; otherwise the offset follows a change of the content at once.
void ScrollView::keepOffsetInside()
{
    if (m_dragging || isDecelerating())
        return;
    const QPointF inside = clamped(m_offset);
    if (inside != m_offset)
        applyOffset(inside);
}

void ScrollView::sizeChanged()
{
    m_content->setFrame(QRectF(-m_offset, m_contentSize.expandedTo(bounds().size())));
    keepOffsetInside();
    // keepOffsetInside places the bars only if the offset changes, but a new view size moves their
    // edge and length even when it does not.
    placeIndicators();
    emit contentGeometryChanged();
}

void ScrollView::glideTo(const QPointF &offset, double seconds, bool decelerating)
{
    m_glide.stop();
    m_glideDecelerates = decelerating;
    // Starting from the current offset lets a new glide take over from a halted one without a
    // jump.
    m_glideFrom = m_offset;
    m_glideTo = offset;
    m_glide.setDuration(qRound64(seconds * 1000));
    m_glide.start();
}

void ScrollView::glideEnded()
{
    // The content or the view may have changed size during the glide, when corrections were held
    // back, so the offset is checked again before the delegate hears of the end.
    keepOffsetInside();
    if (!m_scrollDelegate)
        return;
    if (m_glideDecelerates)
        m_scrollDelegate->scrollViewDidEndDecelerating(*this);
    else
        m_scrollDelegate->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::panned()
{
    // Only the axes the content can move along follow the finger.
    auto alongAxes = [&](QPointF p) {
        return QPointF(movesAlong(Qt::Horizontal) ? p.x() : 0, movesAlong(Qt::Vertical) ? p.y() : 0);
    };
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        // A finger put down during a glide catches the content; a glide left running would pull
        // against the drag.
        m_glide.stop();
        m_dragging = true;
        m_dragStartOffset = m_offset;
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewWillBeginDragging(*this);
        // The distance covered before the drag was recognised is applied at once.
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const QScopedValueRollback byMember(m_movedByMember, true);
        // Worked out from the start of the drag, not from the last step, so resistance applies
        // once to the whole pull. The finger moving down 50 from offset 200 gives 150.
        applyOffset(rubberBanded(m_dragStartOffset - alongAxes(m_pan->translationInView(this))));
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        released();
        break;
    default:
        break;
    }
}

void ScrollView::released()
{
    // Cleared first, so that those told of the release see the drag as over and a size they change
    // can correct the offset.
    m_dragging = false;
    const QPointF velocity(movesAlong(Qt::Horizontal) ? m_pan->velocityInView(this).x() : 0,
                           movesAlong(Qt::Vertical) ? m_pan->velocityInView(this).y() : 0);
    const QPointF startOffset = m_dragStartOffset;
    // A lambda because it is evaluated twice, before and after the listeners run.
    auto target = [&] {
        if (clamped(m_offset) != m_offset)
            return clamped(m_offset);  // springs back from past an edge
        // The sign turns because content follows the finger: an upward speed of -800 adds 200 to
        // the offset.
        if (!m_paging)
            return clamped(m_offset - velocity * kGlideReach);
        // A fast release goes one page on from where the drag started, a slow one to the nearest
        // page. With pages of 375 and a start at 375, a release at 450 goes to 750 at speed -500,
        // but back to 375 at speed -100. Clamping afterwards can stop short of a whole page at the
        // end of the content.
        auto page = [](qreal offset, qreal start, qreal pageSize, qreal speed) {
            if (pageSize <= 0)
                return offset;
            qreal index = std::round(offset / pageSize);
            if (speed < -kPageFlingSpeed)
                index = std::floor(start / pageSize) + 1;
            else if (speed > kPageFlingSpeed)
                index = std::ceil(start / pageSize) - 1;
            return index * pageSize;
        };
        return clamped(QPointF(page(m_offset.x(), startOffset.x(), bounds().width(), velocity.x()),
                               page(m_offset.y(), startOffset.y(), bounds().height(), velocity.y())));
    };
    const bool glides = target() != m_offset;
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewDidEndDragging(*this, glides);
    emit didEndDragging();
    // Whoever heard of the release may have changed the insets.
    const QPointF settled = target();
    if (settled == m_offset)
        return;
    const bool springsBack = clamped(m_offset) != m_offset;
    // Passing true marks the glide as the member's own and makes its end reach the delegate as
    // scrollViewDidEndDecelerating. A release that is already at rest returns above and brings no
    // such call.
    glideTo(settled, springsBack ? kSpringBackSeconds : kGlideSeconds, true);
}

void ScrollView::showIndicators()
{
    placeIndicators();
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    if (m_showsVerticalIndicator && room.y() > 0)
        m_verticalIndicator->setHidden(false);
    if (m_showsHorizontalIndicator && room.x() > 0)
        m_horizontalIndicator->setHidden(false);
    m_indicatorFade->start();
}

void ScrollView::placeIndicators()
{
    // The bar's length is the visible share of the content with its insets,
    // shortened by how far the content is pulled past an edge.
    auto bar = [](qreal offset, qreal least, qreal most, qreal shown) {
        // With offsets from 0 to 1400 and 600 shown, the whole is 2000 and the bar 180 long. At
        // offset 700 it starts at 2 + 0.5 * (596 - 180) = 210.
        const qreal whole = most - least + shown;
        const qreal beyond = offset < least ? least - offset : offset > most ? offset - most : 0;
        const qreal length = qMax(kIndicatorLeastLength, shown * shown / whole - beyond);
        const qreal track = shown - 2 * kIndicatorMargin;
        // Bounded, so a pull past an edge shortens the bar but keeps it within its track.
        const qreal share = most > least ? (qBound(least, offset, most) - least) / (most - least) : 0;
        return std::pair(kIndicatorMargin + share * (track - length), length);
    };
    const QPointF least = minimumContentOffset();
    const QPointF most = maximumContentOffset();
    const QSizeF shown = bounds().size();
    const auto [top, height] = bar(m_offset.y(), least.y(), most.y(), shown.height());
    m_verticalIndicator->setFrame(QRectF(shown.width() - kIndicatorThickness - kIndicatorMargin, top,
                                         kIndicatorThickness, height));
    const auto [left, width] = bar(m_offset.x(), least.x(), most.x(), shown.width());
    m_horizontalIndicator->setFrame(QRectF(left, shown.height() - kIndicatorThickness - kIndicatorMargin, width,
                                           kIndicatorThickness));
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    // With nothing to scroll, the event takes the default path and is not accepted here.
    if (!m_scrollEnabled || (room.x() <= 0 && room.y() <= 0))
        return View::wheelEvent(event);
    // Pixel deltas are used as they are when the device sends them. A usual wheel notch has an
    // angle delta of 120 and moves 60 points.
    QPointF step = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 2 : QPointF(event->pixelDelta());
    // Lets an ordinary vertical wheel move a content that scrolls only sideways.
    if (room.y() <= 0 && step.x() == 0)
        step = QPointF(step.y(), 0);
    const QScopedValueRollback byMember(m_movedByMember, true);
    // Goes through the clamped path, so the wheel never pulls past an edge, and it stops a running
    // glide.
    setContentOffset(m_offset - step);
    event->accept();
}
