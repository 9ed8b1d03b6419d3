#pragma once
#include "platform/views/View.h"

#include <QPointer>

class Button;
class ScrollView;

// The emoji board under the input bar: the page scroller, the bottom strip
// with its tab strip and the send button. The room fills the pages and tabs.
class faceView : public View {
    Q_OBJECT
public:
    explicit faceView(const QRectF &frame = {});

    QPointer<ScrollView> scrollView;
    QPointer<View> dibuView;
    QPointer<ScrollView> smallScrollView;
    QPointer<Button> sendButton;
    // Part of the layout; the room gives it no action.
    QPointer<Button> deleteBtn;

    // The strip under the pages, with the tab strip and the send button;
    // on the tall board the space below it stays free.
    static constexpr qreal stripTop = 180;
    static constexpr qreal stripHeight = 30;
    // The tab strip's visible part ends this far before the right edge.
    static constexpr qreal sendWidth = 54;

protected:
    void layoutSubviews() override;
};
