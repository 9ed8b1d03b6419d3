#pragma once
#include "platform/views/TimelineAnimation.h"
#include "platform/views/View.h"

#include <QMarginsF>

class DispatchTimer;
class PanGesture;
class ScrollView;

// Told as a scroll view moves. Every method has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView &scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewWillBeginDragging(ScrollView &scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewDidEndDragging(ScrollView &scrollView, bool willDecelerate)
    {
        Q_UNUSED(scrollView); Q_UNUSED(willDecelerate);
    }
    virtual void scrollViewDidEndDecelerating(ScrollView &scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView &scrollView) { Q_UNUSED(scrollView); }
};

// A view that shows a part of a larger content (contentSize) and moves it
// by dragging or the mouse wheel. Subviews added to it are placed in
// content coordinates. The offset stays within the content and its insets
// (contentInset, room around the content that the offset may show, so the
// smallest offset is minus the top and left insets). A drag begins only
// along an axis the content can scroll, so a vertical drag in a horizontal
// scroller reaches the scroller around it. With paging, a released drag
// settles on a multiple of the view's size; without, it glides on a little
// with the release speed.
//
// Bounce (off unless set): a drag may then pull the content past its edges
// along the axes it scrolls, with growing resistance, and the content
// springs back when released; alwaysBounceVertical also lets a vertical drag
// begin, and bounce, when the content fits (an empty list can be pulled).
// Scroll indicators: a thin bar at the right (vertical) or bottom edge
// shows where the visible part lies while the content moves, for each axis
// whose flag is on (both at first).
class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    // Moves the content to `offset` (kept within the insets) over `seconds`; 0 moves it at once.
    void glideContentOffset(const QPointF &offset, double seconds);
    // The smallest and the largest offset the content and its insets allow.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Left, top, right and bottom room around the content. Changing it keeps
    // the offset; callers move it when they want the new room shown.
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF &inset);
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool always) { m_alwaysBounceVertical = always; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool isDragging() const { return m_dragging; }
    // True while the offset changes because the member moves the content (a drag, the glide or
    // spring-back after it, the wheel), false for every offset the app sets or animates.
    bool isMovedByMember() const { return m_movedByMember; }
    // True while the content glides or springs back after a drag, or moves to an animated offset.
    bool isDecelerating() const;
    // Makes `rect` (content coordinates) visible, moving as little as needed.
    void scrollRectToVisible(const QRectF &rect, bool animated);
    PanGesture *panGestureRecognizer() const { return m_pan; }

    void setScrollDelegate(ScrollViewDelegate *delegate) { m_scrollDelegate = delegate; }
    ScrollViewDelegate *scrollDelegate() const { return m_scrollDelegate; }

    // The part of the content on screen, in content coordinates.
    QRectF visibleContentRect() const;

    // Puts `view` over the content in the scroll view's own coordinates,
    // where it stays while the content moves (refresh controls, indicators).
    void addFixedSubview(View *view);

signals:
    // For views that follow the content (the delegate hears the same): the
    // offset changed; a drag was released (sent before the content glides
    // or springs back, so insets changed here count); the content size, the
    // insets or the view's size changed.
    void didScroll();
    void didEndDragging();
    void contentGeometryChanged();

protected:
    View *subviewContainer() override { return m_content; }
    View *contentView() const { return m_content; }
    // Called on every change of the offset, before the delegate hears of it.
    virtual void contentOffsetChanged() {}
    void sizeChanged() override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF clamped(const QPointF &offset) const;
    // Along each axis that may bounce, an offset past the edges is pulled back
    // with resistance; along the others it is clamped.
    QPointF rubberBanded(const QPointF &offset) const;
    bool bouncesVertically() const;
    bool bouncesHorizontally() const;
    // The axes a drag moves: those the content scrolls or bounces along.
    bool movesAlong(Qt::Orientation axis) const;
    void applyOffset(const QPointF &offset);
    void keepOffsetInside();
    void panned();
    void released();
    void glideTo(const QPointF &offset, double seconds, bool decelerating);
    void glideEnded();
    void fadeIndicators();
    void showIndicators();
    void placeIndicators();

    View *m_content;
    PanGesture *m_pan;
    TimelineAnimation m_glide;
    QPointF m_glideFrom;
    QPointF m_glideTo;
    bool m_glideDecelerates = false;
    QSizeF m_contentSize;
    QPointF m_offset;
    QPointF m_dragStartOffset;
    QMarginsF m_inset;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_bounces = false;
    bool m_alwaysBounceVertical = false;
    bool m_showsVerticalIndicator = true;
    bool m_showsHorizontalIndicator = true;
    bool m_dragging = false;
    bool m_movedByMember = false;
    View *m_verticalIndicator;
    View *m_horizontalIndicator;
    DispatchTimer *m_indicatorFade;
    ScrollViewDelegate *m_scrollDelegate = nullptr;
};
