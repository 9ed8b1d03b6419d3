/*
 * Each view holds two sets of values: m_model, what was asked for, and m_shown, what is drawn and
 * hit. An animatable setter writes the model and offers the change to ViewAnimator::capture; if
 * that declines, or on each ViewAnimator::show, a show function writes m_shown and an apply
 * function hands it to Qt. Frame and translation move the widget itself, while alpha, scale and
 * rotations go through a ViewEffect that Qt's geometry knows nothing of, so hitTest and the
 * conversions build their own matrices from m_shown. The hierarchy is Qt's own parent and child
 * order, back to front.
 */
#include "platform/views/View.h"

#include "platform/views/GestureRecognizer.h"
#include "platform/views/TouchTracker.h"
#include "platform/views/ViewAccessibility.h"
#include "platform/views/ViewAnimator.h"
#include "platform/views/ViewEffect.h"
#include "platform/views/Window.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Below this alpha a view is drawn with opacity 0 and takes no touches, so the drawing and the
// hit-testing agree.
constexpr qreal kTouchableAlpha = 0.01;

// The whole pixels a rectangle covers, its edges rounded, so that views
// that meet in points meet on screen.
QRect pixelRect(const QRectF &rect)
{
    // Edges are rounded, not the width: views 10.4 wide at 0 and at 10.4 cover pixels 0 to 10 and
    // 10 to 21. Rounding position and width apart would give the second a width of 10 and could
    // open gaps.
    const int left = qRound(rect.left());
    const int top = qRound(rect.top());
    return QRect(left, top, qRound(rect.right()) - left, qRound(rect.bottom()) - top);
}

// A turn about X, then one about Y, of the plane z = 0, projected from an
// eye at `distance` on the z axis (towards the viewer), or flat when 0.
QTransform turned(qreal aboutX, qreal aboutY, qreal distance)
{
    const qreal cx = std::cos(aboutX), sx = std::sin(aboutX);
    const qreal cy = std::cos(aboutY), sy = std::sin(aboutY);
    // (x, y) goes to (x cy - y sx sy, y cx) at the depth x sy + y sx cy.
    const qreal perEye = distance > 0 ? 1 / distance : 0;
    // The third column makes the divisor 1 - depth / distance. At distance 400, a turn of 30
    // degrees about Y takes x = 100 to 86.6 at depth 50; divided by 0.875 that is about 99, larger
    // because it is nearer the eye.
    return QTransform(cy, 0, -sy * perEye, -sx * sy, cx, -sx * cy * perEye, 0, 0, 1);
}

// The turns that give the perspective part (m13, m23) of a matrix at
// `distance`, each within a quarter turn; none when drawn flat.
QPointF turnsOf(const QTransform &matrix, qreal distance)
{
    if (distance <= 0)
        return {};
    // Reads back turned(), where m13 is -sin(aboutY) / distance. The bound keeps asin defined when
    // rounding or a foreign matrix goes past 1.
    const qreal aboutY = std::asin(qBound<qreal>(-1, -matrix.m13() * distance, 1));
    const qreal cy = std::cos(aboutY);
    // At a quarter turn about Y, cy is 0 and m23 says nothing about X, so X is taken as 0 instead
    // of dividing by it.
    const qreal aboutX = qFuzzyIsNull(cy) ? 0 : std::asin(qBound<qreal>(-1, -matrix.m23() * distance / cy, 1));
    return QPointF(aboutX, aboutY);
}

// `linear` applied about the centre of a rectangle of `size` at the origin.
QTransform aboutCentre(const QTransform &linear, const QSizeF &size)
{
    const QPointF half(size.width() / 2, size.height() / 2);
    // QTransform applies the leftmost factor first: centre to the origin, `linear`, then back.
    return QTransform::fromTranslate(-half.x(), -half.y()) * linear * QTransform::fromTranslate(half.x(), half.y());
}

}  // namespace

View::View(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    ViewAccessibility::install();
    TouchTracker::instance();
    setAttribute(Qt::WA_NoSystemBackground);
    m_model.frame = frame;
    // Set directly rather than through setFrame, so a view made inside an animation starts at its
    // frame.
    m_shown = m_model;
    applyGeometry();
    // Qt does not show a child added to a parent already on screen, so this does it without a call
    // to show().
    if (parent)
        applyVisibility();
}

View::~View() = default;

void View::setFrame(const QRectF &frame)
{
    // Starts from what is on screen, not from the model, so a change in the middle of an animation
    // goes on without a jump. The other animatable setters do the same.
    const QRectF from = m_shown.frame;
    // The model takes the target at once, so frame() answers with the final value even while an
    // animation runs.
    m_model.frame = frame;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Frame, from, frame))
        showFrame(frame);
}

void View::setCenter(const QPointF &center)
{
    QRectF frame = m_model.frame;
    frame.moveCenter(center);
    setFrame(frame);
}

void View::setBackgroundColor(const QColor &color)
{
    const QColor from = m_shown.backgroundColor;
    m_model.backgroundColor = color;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::BackgroundColor, from, color))
        showBackgroundColor(color);
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = qMax(0.0, radius);
    // The mask and the opaque flag both depend on the radius, so both are worked out again.
    applyMask();
    applyOpaqueness();
    update();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = qMax(0.0, width);
    update();
}

void View::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    applyMask();
}

void View::setAlpha(qreal alpha)
{
    alpha = qBound(0.0, alpha, 1.0);
    const qreal from = m_shown.alpha;
    m_model.alpha = alpha;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Alpha, from, alpha))
        showAlpha(alpha);
}

void View::setVisible(bool visible)
{
    // show() and hide() come through here too, so m_hidden records the wish even while the view
    // has no superview and stays off screen.
    m_hidden = !visible;
    applyVisibility();
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    applyTouchability();
}

QTransform View::linearPart(const Animatable &values) const
{
    // Applied left to right: the turns, the scale, then the rotation. setTransform takes the
    // matrix apart in this order, so the two must change together.
    return turned(values.rotationX, values.rotationY, m_perspectiveDistance)
        * QTransform::fromScale(values.scale.x(), values.scale.y()) * QTransform().rotateRadians(values.rotation);
}

QTransform View::transform() const
{
    // The translation comes last and is not scaled: 10 points stay 10 at scale 2.
    return linearPart(m_model) * QTransform::fromTranslate(m_model.translation.x(), m_model.translation.y());
}

void View::setTransform(const QTransform &matrix)
{
    if (qFuzzyIsNull(matrix.m33()))
        return;  // no plane to read
    QTransform transform = matrix;
    // A projective matrix means the same after division by any factor; with m33 at 1, dx and dy
    // are the translation itself.
    transform /= matrix.m33();
    // Multiplying by a translation adds m13 * dx to m11, and likewise for its neighbours, so the
    // next step subtracts those products.
    const QPointF translation(transform.dx(), transform.dy());
    // Without the translation, the perspective part is the turns' alone.
    transform = QTransform(transform.m11() - transform.m13() * translation.x(),
                           transform.m12() - transform.m13() * translation.y(), transform.m13(),
                           transform.m21() - transform.m23() * translation.x(),
                           transform.m22() - transform.m23() * translation.y(), transform.m23(), 0, 0, 1);
    const QPointF turns = turnsOf(transform, m_perspectiveDistance);
    bool invertible = false;
    // The turns are the leftmost factor, so multiplying by their inverse on the left leaves scale
    // times rotation.
    const QTransform unturned = turned(turns.x(), turns.y(), m_perspectiveDistance).inverted(&invertible);
    // Edge-on, the scale and rotation cannot be read.
    transform = invertible ? unturned * transform : QTransform();
    QPointF scale(transform.m11(), transform.m22());
    qreal rotation = 0;
    // A mirror stays a scale; both axes turned over is a half turn.
    if (transform.m12() != 0 || transform.m21() != 0 || (scale.x() < 0 && scale.y() < 0)) {
        // With scale (2, 3) and a quarter turn, m12 is 2 and m21 is -3: atan2(2, 0) gives the
        // quarter turn, hypot gives 2 and the last formula gives 3. The X scale comes out
        // positive, so a mirror combined with a rotation shows up as a negative Y scale.
        rotation = std::atan2(transform.m12(), transform.m11());
        scale = QPointF(std::hypot(transform.m11(), transform.m12()),
                        transform.m22() * std::cos(rotation) - transform.m21() * std::sin(rotation));
    }
    // Separate setters, so inside an animation each part runs as its own value.
    setRotationX(turns.x());
    setRotationY(turns.y());
    setScale(scale.x(), scale.y());
    setRotation(rotation);
    setTranslation(translation);
}

void View::setTranslation(const QPointF &translation)
{
    const QPointF from = m_shown.translation;
    m_model.translation = translation;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Translation, from, translation))
        showTranslation(translation);
}

void View::setScale(qreal scaleX, qreal scaleY)
{
    const QPointF from = m_shown.scale;
    m_model.scale = QPointF(scaleX, scaleY);
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Scale, from, m_model.scale))
        showScale(m_model.scale);
}

void View::setRotation(qreal radians)
{
    const qreal from = m_shown.rotation;
    m_model.rotation = radians;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Rotation, from, radians))
        showRotation(radians);
}

void View::setRotationX(qreal radians)
{
    const qreal from = m_shown.rotationX;
    m_model.rotationX = radians;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::RotationX, from, radians))
        showRotationX(radians);
}

void View::setRotationY(qreal radians)
{
    const qreal from = m_shown.rotationY;
    m_model.rotationY = radians;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::RotationY, from, radians))
        showRotationY(radians);
}

void View::setPerspectiveDistance(qreal distance)
{
    m_perspectiveDistance = qMax(0.0, distance);
    // Set at once, without asking the animator; the matrix is rebuilt because its perspective part
    // depends on the distance.
    applyEffect();
}

View *View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View *subview : childViews())
        if (View *found = subview->viewWithTag(tag))
            return found;
    return nullptr;
}

// Null for a view without a parent and also for one inside a plain Qt widget, which ends the walks
// that go up by superview.
View *View::superview() const { return qobject_cast<View *>(parentWidget()); }

QList<View *> View::subviews() const
{
    const View *container = subviewContainer();
    // Asks the container's subviews(), not its childViews(), as the container may have an inner
    // container of its own.
    return container == this ? childViews() : container->subviews();
}

QList<View *> View::childViews() const
{
    QList<View *> views;
    // raise, lower and stackUnder reorder children(), so this order is the stacking order. Windows
    // that merely have this view as parent are left out.
    for (QObject *child : children())
        if (auto *view = qobject_cast<View *>(child); view && !view->isWindow())
            views.append(view);
    return views;
}

void View::attach(View *view)
{
    // A view that is already here is not reparented, which would hide it; only its place in the
    // stack changes afterwards.
    if (view->parentWidget() != this) {
        // Qt hides a widget it reparents; the view keeps what was set.
        const bool hidden = view->m_hidden;
        view->setParent(this);
        view->m_hidden = hidden;
    }
    view->applyGeometry();
    view->applyVisibility();
}

void View::addSubview(View *view)
{
    // Redirected before any check, so the container applies its own; the other insertion functions
    // do likewise.
    if (View *container = subviewContainer(); container != this)
        return container->addSubview(view);
    if (!view || view == this)
        return;
    attach(view);
    view->raise();
}

void View::addChildView(View *view)
{
    if (!view || view == this)
        return;
    attach(view);
    view->raise();
}

void View::insertSubview(View *view, int index)
{
    if (View *container = subviewContainer(); container != this)
        return container->insertSubview(view, index);
    if (!view || view == this)
        return;
    attach(view);
    // The index counts the other subviews, since attach has already put `view` in the list.
    // Inserting C at 0 in A, B, C leaves A, B and goes under A, giving C, A, B.
    const QList<View *> others = [&] {
        QList<View *> list = subviews();
        list.removeAll(view);
        return list;
    }();
    // An index out of range, negative ones included, means the front.
    if (index < 0 || index >= others.size())
        view->raise();
    else
        view->stackUnder(others.at(index));
}

void View::insertSubviewBelow(View *view, View *sibling)
{
    if (View *container = subviewContainer(); container != this)
        return container->insertSubviewBelow(view, sibling);
    if (!sibling || sibling->parentWidget() != this)
        return addSubview(view);
    attach(view);
    view->stackUnder(sibling);
}

void View::insertSubviewAbove(View *view, View *sibling)
{
    if (View *container = subviewContainer(); container != this)
        return container->insertSubviewAbove(view, sibling);
    if (!sibling || sibling->parentWidget() != this)
        return addSubview(view);
    const QList<View *> list = subviews();
    // Qt stacks a widget under another, so above a sibling means under the next one up: a new view
    // above A in A, B goes under B.
    const qsizetype above = list.indexOf(sibling) + 1;
    if (above < list.size() && list.at(above) != view)
        insertSubviewBelow(view, list.at(above));
    else
        addSubview(view);
}

void View::bringSubviewToFront(View *view)
{
    if (View *container = subviewContainer(); container != this)
        return container->bringSubviewToFront(view);
    if (view && view->parentWidget() == this)
        view->raise();
}

void View::sendSubviewToBack(View *view)
{
    if (View *container = subviewContainer(); container != this)
        return container->sendSubviewToBack(view);
    if (view && view->parentWidget() == this)
        view->lower();
}

void View::removeFromSuperview()
{
    if (!parentWidget())
        return;
    // setParent hides the view through setVisible, which would overwrite m_hidden.
    const bool hidden = m_hidden;
    setParent(nullptr);
    m_hidden = hidden;
}

bool View::isDescendantOf(const View *view) const
{
    // Starts at the view itself, so a view counts as its own descendant; TouchTracker::wouldReach
    // relies on this for a recogniser on the touched view.
    for (const QWidget *w = this; w; w = w->parentWidget())
        if (w == view)
            return true;
    return false;
}

QTransform View::toSuperview() const
{
    // A window's coordinates are the end of the conversion; its place on the screen has no part in
    // it.
    if (isWindow())
        return {};
    const QRectF &frame = m_shown.frame;
    // A 100 by 50 view at (10, 20) with scale 2 takes its corner (0, 0) to (-50, -25) about its
    // centre, then to (-40, -5).
    return aboutCentre(linearPart(m_shown), frame.size())
        * QTransform::fromTranslate(frame.x() + m_shown.translation.x(), frame.y() + m_shown.translation.y());
}

QTransform View::toWindow() const
{
    QTransform transform;
    for (const View *view = this; view && !view->isWindow(); view = view->superview()) {
        // Each step outwards is multiplied on the right, so the innermost is applied first.
        transform *= view->toSuperview();
        // Not null here: a widget without a parent is a window, and the loop stops before one.
        const QWidget *parent = view->parentWidget();
        if (!qobject_cast<const View *>(parent)) {
            // Inside a plain Qt widget: Qt knows the rest of the way.
            const QPointF origin = parent->mapTo(parent->window(), QPointF(0, 0));
            transform *= QTransform::fromTranslate(origin.x(), origin.y());
            break;
        }
    }
    return transform;
}

QPointF View::convertPoint(const QPointF &point, const View *other) const
{
    const QPointF inWindow = toWindow().map(point);
    return other ? other->toWindow().inverted().map(inWindow) : inWindow;
}

QPointF View::convertPointFrom(const QPointF &point, const View *other) const
{
    const QPointF inWindow = other ? other->toWindow().map(point) : point;
    return toWindow().inverted().map(inWindow);
}

QRectF View::convertRect(const QRectF &rect, const View *other) const
{
    const QTransform inWindow = toWindow();
    // The matrices are joined before mapRect, so one bounding box is taken. For a square of 10
    // turned 45 degrees in a view turned back by 45, a box at each step would give 20 instead of
    // 10.
    return (other ? inWindow * other->toWindow().inverted() : inWindow).mapRect(rect);
}

bool View::pointInside(const QPointF &point) const
{
    const QSizeF size = m_shown.frame.size();
    // The right and bottom edges are outside, so a point on the edge shared by two adjoining views
    // hits one of them.
    return point.x() >= 0 && point.y() >= 0 && point.x() < size.width() && point.y() < size.height();
}

View *View::hitTest(const QPointF &point)
{
    // Checked before the subviews, so none of them can be hit where this view is hidden, off or
    // out of bounds.
    if (m_hidden || !m_userInteractionEnabled || m_shown.alpha < kTouchableAlpha || !pointInside(point))
        return nullptr;
    const QList<View *> views = childViews();
    // Backwards through a back-to-front list, so the frontmost view is asked first. childViews is
    // used so that views fixed beside the container are hit too.
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        bool invertible = false;
        const QTransform fromHere = (*it)->toSuperview().inverted(&invertible);
        if (!invertible)
            continue;  // scaled to nothing
        // A subview that returns null lets the touch fall to the one behind it, and at last to
        // this view.
        if (View *hit = (*it)->hitTest(fromHere.map(point)))
            return hit;
    }
    return this;
}

bool View::allowsGestureRecognizer(const GestureRecognizer &) const { return true; }

void View::touchBegan(const Touch &touch)
{
    // The same touch suits each superview, as its position is in window coordinates. A view that
    // overrides one hook still passes the others on.
    if (View *next = superview())
        next->touchBegan(touch);
}

void View::touchMoved(const Touch &touch)
{
    if (View *next = superview())
        next->touchMoved(touch);
}

void View::touchEnded(const Touch &touch)
{
    if (View *next = superview())
        next->touchEnded(touch);
}

void View::touchCancelled(const Touch &touch)
{
    if (View *next = superview())
        next->touchCancelled(touch);
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    // However many calls come before the event is handled, one request is posted.
    if (!m_layoutPosted) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared first, so a setNeedsLayout made inside layoutSubviews is not lost.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Top-down, so each view lays out within the frame its superview just gave it.
    QList<QPointer<View>> children;
    // Guarded pointers, as laying out one child may delete another. Children are visited even if
    // this view needed nothing, since a deeper one may be waiting.
    for (View *child : childViews())
        children.append(child);
    for (const QPointer<View> &child : children)
        if (child)
            child->layoutIfNeeded();
}

QSizeF View::sizeThatFits(const QSizeF &) const { return m_model.frame.size(); }

// Keeps the top left corner, and goes through setFrame so the change can animate.
void View::sizeToFit() { setFrame(QRectF(m_model.frame.topLeft(), sizeThatFits(m_model.frame.size()))); }

void View::endEditing()
{
    QWidget *focused = QApplication::focusWidget();
    // isAncestorOf is false for the view itself, so focus held by this very view stays.
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

void View::addGestureRecognizer(GestureRecognizer *recognizer)
{
    if (recognizer)
        recognizer->attach(this);
}

void View::removeGestureRecognizer(GestureRecognizer *recognizer)
{
    if (recognizer && recognizer->view() == this)
        recognizer->deleteLater();
}

QList<GestureRecognizer *> View::gestureRecognizers() const
{
    QList<GestureRecognizer *> list;
    for (QObject *child : children())
        if (auto *recognizer = qobject_cast<GestureRecognizer *>(child); recognizer && recognizer->view() == this)
            list.append(recognizer);
    return list;
}

QAccessible::Role View::accessibilityRole() const { return QAccessible::Pane; }

QString View::accessibilityLabel() const { return {}; }

void View::draw(QPainter &) {}

bool View::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Cleared before the layout, so a request made during it posts a new event.
        m_layoutPosted = false;
        layoutIfNeeded();
        return true;
    }
    return QWidget::event(event);
}

void View::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    if (m_shown.backgroundColor.alpha() > 0 && m_cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(area, m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, m_shown.backgroundColor);
    } else if (m_shown.backgroundColor.alpha() > 0) {
        painter.fillRect(area, m_shown.backgroundColor);  // square corners: no path to rasterise
    }
    // The border is drawn next with the same painter, so a clip or transform set in draw must be
    // restored there.
    draw(painter);
    if (m_borderWidth > 0) {
        // A pen is centred on its path, so the path moves in by half the width: a border of 4 with
        // radius 10 is drawn 2 points in with radius 8, and its outer edge keeps the radius of 10.
        const qreal inset = m_borderWidth / 2;
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = qMax(0.0, m_cornerRadius - inset);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
    if (auto *shownIn = qobject_cast<Window *>(window()))
        shownIn->viewPainted();
}

void View::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Lays out now, without waiting for the posted request.
    layoutIfNeeded();
}

void View::showFrame(const QRectF &frame)
{
    m_shown.frame = frame;
    applyGeometry();
}

void View::showAlpha(qreal alpha)
{
    m_shown.alpha = alpha;
    applyEffect();
    applyTouchability();
}

void View::showTranslation(const QPointF &translation)
{
    m_shown.translation = translation;
    // The widget itself moves, so a view that is only translated needs no effect.
    applyGeometry();
}

void View::showScale(const QPointF &scale)
{
    m_shown.scale = scale;
    applyEffect();
}

void View::showRotation(qreal rotation)
{
    m_shown.rotation = rotation;
    applyEffect();
}

void View::showRotationX(qreal rotation)
{
    m_shown.rotationX = rotation;
    applyEffect();
}

void View::showRotationY(qreal rotation)
{
    m_shown.rotationY = rotation;
    applyEffect();
}

void View::showBackgroundColor(const QColor &color)
{
    m_shown.backgroundColor = color;
    applyOpaqueness();
    update();
}

void View::applyGeometry()
{
    // Compared in whole pixels: a move, or a change that rounds to the same size, causes no
    // layout.
    const QSize before = QWidget::size();
    if (isWindow())
        resize(pixelRect(m_shown.frame).size());
    else
        setGeometry(pixelRect(m_shown.frame.translated(m_shown.translation)));
    // Told here rather than in resizeEvent, which Qt holds back until the view is shown.
    if (QWidget::size() != before) {
        // The mask follows the size, and the effect's matrix turns about a centre that has just
        // moved.
        applyMask();
        applyEffect();
        sizeChanged();
        setNeedsLayout();
    }
}

void View::applyVisibility()
{
    // A view without a superview stays off screen; only the app's window is a top-level one.
    if (!parentWidget() && !inherits("Window"))
        return;
    // Calls the base class: the override would come back here without end.
    QWidget::setVisible(!m_hidden);
}

void View::applyEffect()
{
    const QTransform linear = linearPart(m_shown);
    // A view with nothing to transform or fade carries no effect and paints directly.
    if (linear.isIdentity() && m_shown.alpha >= 1.0) {
        if (m_effect) {
            setGraphicsEffect(nullptr);  // deletes the effect
            m_effect = nullptr;
            applyOpaqueness();
        }
        return;
    }
    if (!m_effect) {
        m_effect = new ViewEffect(this);
        setGraphicsEffect(m_effect);
        // applyOpaqueness reads m_effect, so it runs after the pointer changes, here and on
        // removal.
        applyOpaqueness();
    }
    m_effect->setOpacity(m_shown.alpha < kTouchableAlpha ? 0 : m_shown.alpha);
    // Uses the widget's whole-pixel size, not the fractional frame, because the effect draws the
    // widget's pixels.
    m_effect->setTransform(aboutCentre(linear, QWidget::size()));
}

// The attribute also covers the widget's children, in step with hitTest, which skips the subviews
// of such a view.
void View::applyTouchability()
{
    // For what Qt delivers by itself (the wheel): touches go through hitTest.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_userInteractionEnabled || m_shown.alpha < kTouchableAlpha);
}

void View::applyOpaqueness()
{
    // Rounded corners, an alpha or a transform (drawn through the effect) leave what is under the view showing.
    setAttribute(Qt::WA_OpaquePaintEvent, m_shown.backgroundColor.alpha() == 255 && m_cornerRadius == 0 && !m_effect);
}

void View::applyMask()
{
    // Without rounded corners no mask is needed, as Qt already clips children to the widget's
    // rectangle.
    if (m_clipsToBounds && m_cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        // The mask is made of whole pixels, so it cuts the subviews at the corners without
        // antialiasing.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

// Defined here beside the private show functions it calls as a friend. The variant must hold the
// property's own type, since a value that cannot be converted comes out as that type's default,
// such as 0 for a real.
void ViewAnimator::show(View *view, Property property, const QVariant &value)
{
    switch (property) {
    case Property::Frame:
        view->showFrame(value.toRectF());
        break;
    case Property::Alpha:
        view->showAlpha(value.toReal());
        break;
    case Property::Translation:
        view->showTranslation(value.toPointF());
        break;
    case Property::Scale:
        view->showScale(value.toPointF());
        break;
    case Property::Rotation:
        view->showRotation(value.toReal());
        break;
    case Property::RotationX:
        view->showRotationX(value.toReal());
        break;
    case Property::RotationY:
        view->showRotationY(value.toReal());
        break;
    case Property::BackgroundColor:
        // QVariant belongs to Qt Core, which does not know QColor, so there is no toColor() to
        // match the other cases.
        view->showBackgroundColor(value.value<QColor>());
        break;
    }
}
