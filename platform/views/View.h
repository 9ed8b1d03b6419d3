#pragma once
#include "platform/views/Touch.h"

#include <QAccessible>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class GestureRecognizer;
class ViewEffect;

// A rectangle on the screen with a frame in points in its superview's
// coordinates, and the base of every view of the app.
//
// Ownership: a view belongs to its superview (QObject parent). A view that
// is taken out of its superview belongs to whoever holds it; call
// deleteLater() on it when it is no longer needed.
//
// Points are fractional throughout (frames, conversions, hit-testing); only
// the Qt widget under a view sits on whole pixels.
//
// Subviews are always clipped to their superview's frame (Qt widgets cannot
// draw outside their parent); clipsToBounds also clips them to the rounded
// corners.
//
// Transform: a turn about the view's horizontal axis (X), then one about
// its vertical axis (Y), seen from the perspective distance; then a scale,
// a rotation in the plane and a translation; all about the view's centre.
// The frame is the view's place without it. It applies to the view and all
// its subviews, as drawn and as hit. Alpha, frame, background colour,
// translation, scale, rotation and the turns animate (Animation.h), each as
// its own value, so a rotation or a turn may run over several turns.
//
// Hidden: QWidget's setHidden, setVisible, show, hide and isHidden, whichever
// type they are called through. A view without a superview is not on
// screen and reports hidden; what was set is kept and applies once it is
// added. Moving a view to another superview keeps it.
//
// Touches: a view that is hidden, has an alpha under 0.01 or has user
// interaction off, takes no touches, and neither do its subviews; the touch
// goes to what lies behind it. Otherwise the deepest view under the touch
// (hitTest) takes it through the touch hooks, whose defaults pass it to the
// superview. Gesture recognisers of the view and its superviews see the
// touch first; one that cancels touches in view ends it with touchCancelled.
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

    // The transform as a matrix. setTransform keeps its translation, scale
    // and rotation (a shear is dropped), and reads its perspective part as
    // turns about X and Y at the view's perspective distance (a view drawn
    // flat reads none); several turns read as none, so spins use the angles.
    QTransform transform() const;
    void setTransform(const QTransform &transform);
    QPointF translation() const { return m_model.translation; }
    void setTranslation(const QPointF &translation);
    qreal scaleX() const { return m_model.scale.x(); }
    qreal scaleY() const { return m_model.scale.y(); }
    void setScale(qreal scaleX, qreal scaleY);
    void setScale(qreal scale) { setScale(scale, scale); }
    // In radians, clockwise on the screen, not wrapped.
    qreal rotation() const { return m_model.rotation; }
    void setRotation(qreal radians);
    // Turns about the view's horizontal and vertical axes through its
    // centre, in radians, not wrapped: a quarter turn shows the view edge-on
    // (nothing drawn, nothing hit), a half turn shows it mirrored. A
    // positive turn about Y brings the right edge towards the eye, one
    // about X the bottom edge.
    qreal rotationX() const { return m_model.rotationX; }
    void setRotationX(qreal radians);
    qreal rotationY() const { return m_model.rotationY; }
    void setRotationY(qreal radians);
    // The distance in points from the eye to the view's plane that turns are
    // seen from; 0 (the default) draws them flat, without perspective. It
    // should exceed half the view's size. Not animated.
    qreal perspectiveDistance() const { return m_perspectiveDistance; }
    void setPerspectiveDistance(qreal distance);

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
    void setVisible(bool visible) override;
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);

    // Tags: viewWithTag searches this view and its descendants, depth first.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    View *viewWithTag(int tag);

    // The hierarchy. Subviews are listed back to front. Views that hold
    // their subviews in an inner view (a scroll view's content, a cell's
    // content view) add them there.
    View *superview() const;
    QList<View *> subviews() const;
    // The views directly inside this one, whatever the container: a scroll
    // view's content view and the views fixed over it, for instance.
    QList<View *> childViews() const;
    void addSubview(View *view);
    void insertSubview(View *view, int index);
    void insertSubviewBelow(View *view, View *sibling);
    void insertSubviewAbove(View *view, View *sibling);
    void bringSubviewToFront(View *view);
    void sendSubviewToBack(View *view);
    void removeFromSuperview();
    bool isDescendantOf(const View *view) const;
    // Converts a point of this view to `other`'s coordinates, and one of
    // `other`'s to this view's (nullptr: the window's), as shown on screen.
    QPointF convertPoint(const QPointF &point, const View *other) const;
    QPointF convertPointFrom(const QPointF &point, const View *other) const;
    // The bounding rectangle of `rect` in `other`'s coordinates.
    QRectF convertRect(const QRectF &rect, const View *other) const;

    // The deepest view under `point` (in this view's coordinates) that takes
    // touches, or nullptr. Subviews are asked front to back.
    virtual View *hitTest(const QPointF &point);
    virtual bool pointInside(const QPointF &point) const;

    // Asked, for each view from the touched one up to (not including) a
    // recogniser's view, whether that recogniser may see the touch.
    // Controls and text inputs keep taps for themselves.
    virtual bool allowsGestureRecognizer(const GestureRecognizer &recognizer) const;

    // Layout: layoutSubviews runs once per event-loop turn after a change of
    // size or setNeedsLayout, and before the view is first shown.
    // layoutIfNeeded lays out the whole subtree that waits for it, top-down.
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
    // Views with a state of their own (selected, on, busy) add it here.
    virtual void addAccessibilityState(QAccessible::State &state) const { Q_UNUSED(state); }

protected:
    // Where addSubview and its kin put subviews; this view by default.
    virtual View *subviewContainer() { return this; }
    const View *subviewContainer() const { return const_cast<View *>(this)->subviewContainer(); }
    // Puts `view` in front, directly inside this view, past its subview container.
    void addChildView(View *view);
    virtual void layoutSubviews() {}
    // Paints the view's content between its background and its border,
    // in the view's coordinates.
    virtual void draw(QPainter &painter);
    // Lets subclasses repaint or relayout when the size changes.
    virtual void sizeChanged() {}

    // The touch that landed on this view: it begins, moves, and ends or is
    // cancelled (a recogniser took it, or the touch was called off).
    virtual void touchBegan(const Touch &touch);
    virtual void touchMoved(const Touch &touch);
    virtual void touchEnded(const Touch &touch);
    virtual void touchCancelled(const Touch &touch);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ViewAnimator;
    friend class TouchTracker;
    struct Animatable {
        QRectF frame;
        qreal alpha = 1.0;
        QColor backgroundColor = QColor(0, 0, 0, 0);
        QPointF translation;
        QPointF scale{1, 1};
        qreal rotation = 0;
        qreal rotationX = 0;
        qreal rotationY = 0;
    };
    // The transform without its translation, about the origin.
    QTransform linearPart(const Animatable &values) const;
    // What the screen shows; differs from the model while an animation runs.
    void showFrame(const QRectF &frame);
    void showAlpha(qreal alpha);
    void showBackgroundColor(const QColor &color);
    void showTranslation(const QPointF &translation);
    void showScale(const QPointF &scale);
    void showRotation(qreal rotation);
    void showRotationX(qreal rotation);
    void showRotationY(qreal rotation);
    // This view's coordinates to its superview's, as shown.
    QTransform toSuperview() const;
    // This view's coordinates to its window's (the top-level view's), as shown.
    QTransform toWindow() const;
    void applyGeometry();
    void applyVisibility();
    void applyEffect();
    void applyTouchability();
    void applyMask();
    // Qt paints nothing under a view that fills all of itself with an opaque colour.
    void applyOpaqueness();
    void attach(View *view);

    Animatable m_model;
    Animatable m_shown;
    ViewEffect *m_effect = nullptr;
    qreal m_perspectiveDistance = 0;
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
