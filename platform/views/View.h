#pragma once
#include <QAccessible>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class GestureRecognizer;
class QGraphicsOpacityEffect;

// A rectangle on the screen with a frame in points in its superview's
// coordinates, and the base of every view of the app.
//
// Ownership: a view belongs to its superview (QObject parent). A view that
// is taken out of its superview belongs to whoever holds it; call
// deleteLater() on it when it is no longer needed.
//
// Subviews are always clipped to their superview's frame (Qt widgets cannot
// draw outside their parent); clipsToBounds also clips them to the rounded
// corners. Transforms: translation and scale move and size the view (and so
// apply to painting and hit-testing); rotation only turns the view's own
// painting. Alpha, frame, transform and background colour animate (Animation.h).
//
// Touches: a view that is hidden, has an alpha under 0.01 or has user
// interaction off, takes no touches, and neither do its subviews; the touch
// goes to what lies behind it. Any other view takes the touches that land on
// it and passes the ones it does not use to its superview.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~View() override;

    // Geometry, in points.
    QRectF frame() const { return m_model.frame; }
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_model.frame.size()); }
    QPointF center() const { return m_model.frame.center(); }
    void setCenter(const QPointF &center);
    QSizeF size() const { return m_model.frame.size(); }

    // Appearance.
    QColor backgroundColor() const { return m_model.backgroundColor; }
    void setBackgroundColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    qreal alpha() const { return m_model.alpha; }
    void setAlpha(qreal alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    QTransform transform() const { return m_model.transform; }
    void setTransform(const QTransform &transform);

    // Tags: viewWithTag searches this view and its descendants, depth first.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    View *viewWithTag(int tag);

    // The hierarchy. Subviews are listed back to front. Views that hold
    // their subviews in an inner view (a scroll view's content, a cell's
    // content view) add them there.
    View *superview() const;
    QList<View *> subviews() const;
    void addSubview(View *view);
    void insertSubview(View *view, int index);
    void insertSubviewBelow(View *view, View *sibling);
    void insertSubviewAbove(View *view, View *sibling);
    void bringSubviewToFront(View *view);
    void sendSubviewToBack(View *view);
    void removeFromSuperview();
    bool isDescendantOf(const View *view) const;
    // Converts between this view's coordinates and `other`'s (nullptr: the window's).
    QPointF convertPoint(const QPointF &point, const View *other) const;
    QRectF convertRect(const QRectF &rect, const View *other) const;

    // The deepest view under `point` (in this view's coordinates) that takes
    // touches, or nullptr.
    View *hitTest(const QPointF &point);
    virtual bool pointInside(const QPointF &point) const;

    // Layout: layoutSubviews runs once per event-loop turn after a change of
    // size or setNeedsLayout, and before the view is first shown.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // Resigns the text field or text view being edited inside this view.
    void endEditing();

    // Gesture recognisers; the view owns the ones added to it.
    void addGestureRecognizer(GestureRecognizer *recognizer);
    void removeGestureRecognizer(GestureRecognizer *recognizer);
    QList<GestureRecognizer *> gestureRecognizers() const;

    // For accessibility: what the view is and what it says. Views that paint
    // text or pictures override these; setAccessibleName wins over them.
    virtual QAccessible::Role accessibilityRole() const;
    virtual QString accessibilityLabel() const;
    // Views that act on a press (buttons) say so and act here.
    virtual bool accessibilityActivatable() const { return false; }
    virtual void accessibilityActivate() {}

protected:
    // Where addSubview and its kin put subviews; this view by default.
    virtual View *subviewContainer() { return this; }
    const View *subviewContainer() const { return const_cast<View *>(this)->subviewContainer(); }
    // The views directly inside this one, whatever the container.
    QList<View *> childViews() const;
    virtual void layoutSubviews() {}
    // Paints the view's content between its background and its border,
    // in the view's coordinates.
    virtual void draw(QPainter &painter);
    // Lets subclasses repaint or relayout when the size changes.
    virtual void sizeChanged() {}

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ViewAnimator;
    struct Animatable {
        QRectF frame;
        qreal alpha = 1.0;
        QTransform transform;
        QColor backgroundColor = QColor(0, 0, 0, 0);
    };
    // What the screen shows; differs from the model while an animation runs.
    void showFrame(const QRectF &frame);
    void showAlpha(qreal alpha);
    void showTransform(const QTransform &transform);
    void showBackgroundColor(const QColor &color);
    void applyGeometry();
    void applyVisibility();
    void applyMask();
    void attach(View *view);

    Animatable m_model;
    Animatable m_shown;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    bool m_clipsToBounds = false;
    bool m_hidden = false;
    bool m_userInteractionEnabled = true;
    bool m_needsLayout = true;
    bool m_layoutPosted = false;
    int m_tag = 0;
};
