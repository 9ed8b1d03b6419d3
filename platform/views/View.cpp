#include "platform/views/View.h"

#include "platform/views/GestureRecognizer.h"
#include "platform/views/ViewAccessibility.h"
#include "platform/views/ViewAnimator.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kTouchableAlpha = 0.01;

QRect pixelRect(const QRectF &rect)
{
    return QRect(QPoint(qRound(rect.x()), qRound(rect.y())), QSize(qRound(rect.width()), qRound(rect.height())));
}

// Translation and scale about the centre move and size the widget; what is
// left (rotation, shear) is painted.
QRectF placedRect(const QRectF &frame, const QTransform &transform)
{
    if (transform.isIdentity())
        return frame;
    const QPointF c = frame.center();
    const qreal sx = transform.type() <= QTransform::TxScale ? transform.m11() : 1.0;
    const qreal sy = transform.type() <= QTransform::TxScale ? transform.m22() : 1.0;
    QRectF placed(0, 0, frame.width() * sx, frame.height() * sy);
    placed.moveCenter(c + QPointF(transform.dx(), transform.dy()));
    return placed;
}

}  // namespace

View::View(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    ViewAccessibility::install();
    setAttribute(Qt::WA_NoSystemBackground);
    m_model.frame = frame;
    m_shown = m_model;
    applyGeometry();
    if (parent)
        applyVisibility();
}

View::~View() = default;

void View::setFrame(const QRectF &frame)
{
    const QRectF from = m_shown.frame;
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
    applyMask();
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

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    applyVisibility();
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void View::setTransform(const QTransform &transform)
{
    const QTransform from = m_shown.transform;
    m_model.transform = transform;
    if (!ViewAnimator::capture(this, ViewAnimator::Property::Transform, QVariant::fromValue(from),
                               QVariant::fromValue(transform)))
        showTransform(transform);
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

View *View::superview() const { return qobject_cast<View *>(parentWidget()); }

QList<View *> View::subviews() const
{
    const View *container = subviewContainer();
    return container == this ? childViews() : container->subviews();
}

QList<View *> View::childViews() const
{
    QList<View *> views;
    for (QObject *child : children())
        if (auto *view = qobject_cast<View *>(child); view && !view->isWindow())
            views.append(view);
    return views;
}

void View::attach(View *view)
{
    if (view->parentWidget() != this)
        view->setParent(this);
    view->applyGeometry();
    view->applyVisibility();
}

void View::addSubview(View *view)
{
    if (View *container = subviewContainer(); container != this)
        return container->addSubview(view);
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
    const QList<View *> others = [&] {
        QList<View *> list = subviews();
        list.removeAll(view);
        return list;
    }();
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
    if (parentWidget())
        setParent(nullptr);
}

bool View::isDescendantOf(const View *view) const
{
    for (const QWidget *w = this; w; w = w->parentWidget())
        if (w == view)
            return true;
    return false;
}

QPointF View::convertPoint(const QPointF &point, const View *other) const
{
    const QWidget *target = other ? static_cast<const QWidget *>(other) : window();
    return target->mapFromGlobal(mapToGlobal(point));
}

QRectF View::convertRect(const QRectF &rect, const View *other) const
{
    return QRectF(convertPoint(rect.topLeft(), other), rect.size());
}

bool View::pointInside(const QPointF &point) const { return QRectF(rect()).contains(point); }

View *View::hitTest(const QPointF &point)
{
    if (m_hidden || !m_userInteractionEnabled || m_shown.alpha < kTouchableAlpha || !pointInside(point))
        return nullptr;
    const QList<View *> views = childViews();
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (View *hit = (*it)->hitTest(point - QPointF((*it)->pos())))
            return hit;
    return this;
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    if (!m_layoutPosted) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void View::layoutIfNeeded()
{
    if (!m_needsLayout)
        return;
    m_needsLayout = false;
    layoutSubviews();
}

QSizeF View::sizeThatFits(const QSizeF &) const { return size(); }

void View::sizeToFit() { setFrame(QRectF(m_model.frame.topLeft(), sizeThatFits(size()))); }

void View::endEditing()
{
    QWidget *focused = QApplication::focusWidget();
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
    const QTransform &t = m_shown.transform;
    if (t.type() > QTransform::TxScale) {
        // Rotation about the centre; translation and scale are in the geometry.
        const QPointF c = QRectF(rect()).center();
        QTransform turn(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
        painter.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * turn * QTransform::fromTranslate(c.x(), c.y()));
    }
    const QRectF area = rect();
    if (m_shown.backgroundColor.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(area, m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, m_shown.backgroundColor);
    }
    draw(painter);
    if (m_borderWidth > 0) {
        const qreal inset = m_borderWidth / 2;
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = qMax(0.0, m_cornerRadius - inset);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

void View::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    if (alpha < 1.0 && alpha >= kTouchableAlpha) {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(alpha);
    } else if (m_opacity) {
        setGraphicsEffect(nullptr);  // deletes the effect
        m_opacity = nullptr;
    }
    applyVisibility();
}

void View::showTransform(const QTransform &transform)
{
    m_shown.transform = transform;
    applyGeometry();
    update();
}

void View::showBackgroundColor(const QColor &color)
{
    m_shown.backgroundColor = color;
    update();
}

void View::applyGeometry()
{
    const QSize before = QWidget::size();
    if (isWindow())
        resize(pixelRect(m_shown.frame).size());
    else
        setGeometry(pixelRect(placedRect(m_shown.frame, m_shown.transform)));
    // Told here rather than in resizeEvent, which Qt holds back until the view is shown.
    if (QWidget::size() != before) {
        applyMask();
        sizeChanged();
        setNeedsLayout();
    }
}

void View::applyVisibility()
{
    // A view without a superview stays off screen; only the app's window is a top-level one.
    if (!parentWidget() && !inherits("Window"))
        return;
    setVisible(!m_hidden && m_shown.alpha >= kTouchableAlpha);
}

void View::applyMask()
{
    if (m_clipsToBounds && m_cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

void ViewAnimator::show(View *view, Property property, const QVariant &value)
{
    switch (property) {
    case Property::Frame:
        view->showFrame(value.toRectF());
        break;
    case Property::Alpha:
        view->showAlpha(value.toReal());
        break;
    case Property::Transform:
        view->showTransform(value.value<QTransform>());
        break;
    case Property::BackgroundColor:
        view->showBackgroundColor(value.value<QColor>());
        break;
    }
}
