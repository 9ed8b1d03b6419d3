#pragma once
#include "platform/views/View.h"

#include <QVariantAnimation>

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
// content coordinates. The offset stays within the content (no bounce).
// A drag begins only along an axis the content can scroll, so a vertical
// drag in a horizontal scroller reaches the scroller around it. With paging,
// a released drag settles on a multiple of the view's size; without, it
// glides on a little with the release speed.
class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    // The largest offset the content allows.
    QPointF maximumContentOffset() const;
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isDragging() const { return m_dragging; }
    // Makes `rect` (content coordinates) visible, moving as little as needed.
    void scrollRectToVisible(const QRectF &rect, bool animated);
    PanGesture *panGestureRecognizer() const { return m_pan; }

    void setScrollDelegate(ScrollViewDelegate *delegate) { m_scrollDelegate = delegate; }
    ScrollViewDelegate *scrollDelegate() const { return m_scrollDelegate; }

    // The part of the content on screen, in content coordinates.
    QRectF visibleContentRect() const;

protected:
    View *subviewContainer() override { return m_content; }
    View *contentView() const { return m_content; }
    // Called on every change of the offset, before the delegate hears of it.
    virtual void contentOffsetChanged() {}
    void sizeChanged() override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF clamped(const QPointF &offset) const;
    void applyOffset(const QPointF &offset);
    void panned();
    void glideTo(const QPointF &offset, double seconds, bool decelerating);

    View *m_content;
    PanGesture *m_pan;
    QVariantAnimation m_glide;
    bool m_glideDecelerates = false;
    QSizeF m_contentSize;
    QPointF m_offset;
    QPointF m_dragStartOffset;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    ScrollViewDelegate *m_scrollDelegate = nullptr;
};
