/*
 * Turns the scroll offset into a stretching drop, and a pull that is long enough into a refresh.
 * Each scroll event resizes the header and, while idle, sets the stretch that drawRect paints.
 * Passing the threshold calls beginRefresh, whose timer runs changeBack until the drop has shrunk;
 * then the drop gives way to the turning spinner. The two flags mark these phases, shrinking and
 * refreshing, and scroll events leave the stretch alone in both. The owner calls endRefresh to
 * return to idle.
 */
#include "customer_service/SCFreshView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kShrinkTickMs = 20;
constexpr qreal kShrinkStep = 5;
constexpr qreal kDropTop = 20;
constexpr double kRoomChangeSeconds = 0.25;
const QColor kDropColor = Qt::gray;

}  // namespace

SCFreshView::SCFreshView(ScrollView *scrollView) : RefreshControl(scrollView, restHeight, {})
{
    setBackgroundColor(Color::rgb(235, 235, 235));
    stateLabel()->setHidden(true);
    spinner()->setHidden(true);
    connect(scrollView, &ScrollView::didScroll, this, [this] { observeValueForKeyPath(this->scrollView()->contentOffset().y()); });
    place();
}

// The side circles touch the lower circle at its left and right and the upper circle from outside;
// solving for that gives the side radius. A stretch of 50 gives radii 10 and 5 and a side radius
// of (2500 + 25 - 100) / 10 = 242.5. At stretch 0 both radii are 15, so the division is skipped,
// and at very small stretches the negative result becomes 0.
SCFreshView::Drop SCFreshView::dropFor(qreal csHeight)
{
    Drop drop;
    drop.upperRadius = 15 - 0.1 * csHeight;
    drop.lowerRadius = 15 - 0.2 * csHeight;
    drop.stretch = qMax(csHeight, 0.0);
    const qreal r1 = drop.upperRadius;
    const qreal r2 = drop.lowerRadius;
    const qreal d = drop.stretch;
    const qreal side = r1 - r2 > 0 ? (d * d + r2 * r2 - r1 * r1) / (2 * (r1 - r2)) : 0;
    drop.sideRadius = qMax(side, 0.0);
    return drop;
}

// The header fills the space between the top of the visible area and the top of the content.
void SCFreshView::place()
{
    const ScrollView *scroll = scrollView();
    setFrame(QRectF(0, 0, scroll->bounds().width(), qMax(-scroll->contentOffset().y(), 0.0)));
    update();
}

void SCFreshView::observeValueForKeyPath(qreal y)
{
    place();
    if (!m_animating && !m_freshing) {
        // The first 40 points only uncover the drop: at -70 the stretch is 30. Past -90 the
        // stretch keeps its last value, from which changeBack counts down.
        if (y < -pullThreshold)
            beginRefresh();
        else
            m_csHeight = qMax(-restHeight - y, 0.0);
        return;
    }
    if (!scrollView()->isDragging())
        keepRoom(true);
}

void SCFreshView::keepRoom(bool keep)
{
    ScrollView *scroll = scrollView();
    QMarginsF inset = scroll->contentInset();
    const qreal top = keep ? restHeight : 0;
    // Scroll events ask for the room again and again; returning here avoids a new glide each time.
    // One is added because qFuzzyCompare does not work against zero.
    if (qFuzzyCompare(inset.top() + 1, top + 1))
        return;
    inset.setTop(top);
    scroll->setContentInset(inset);
    // The content moves into its new room, unless a finger holds it.
    if (!scroll->isDragging())
        scroll->glideContentOffset(scroll->contentOffset(), kRoomChangeSeconds);
}

void SCFreshView::beginRefresh()
{
    if (m_act)
        return;
    m_animating = true;
    auto *act = new ActivityIndicator(ActivityIndicator::Style::Gray);
    // The spinner stands still but visible while the drop shrinks; changeBack sets it turning.
    act->setHidesWhenStopped(false);
    addSubview(act);
    m_act = act;
    layoutSubviews();
    m_timer = new DispatchTimer(kShrinkTickMs, true, [this] { changeBack(); }, this);
    m_timer->start();
    setState(State::Refreshing);
    if (valueChanged)
        valueChanged();
}

void SCFreshView::changeBack()
{
    m_csHeight -= kShrinkStep;
    update();
    if (m_csHeight > 0)
        return;
    delete m_timer;
    m_timer = nullptr;
    m_animating = false;
    m_freshing = true;
    if (m_act)
        m_act->startAnimating();
}

void SCFreshView::endRefresh()
{
    m_freshing = false;
    // The QPointer turns null by itself, which lets beginRefresh start again.
    delete m_act;
    setState(State::Idle);
    keepRoom(false);
    update();
}

void SCFreshView::stateDidChange(State) {}

void SCFreshView::layoutSubviews()
{
    if (m_act) {
        const QSizeF size = m_act->bounds().size();
        m_act->setFrame(QRectF(QPointF(bounds().width() / 2 - size.width() / 2, kDropTop - size.height() / 2), size));
    }
}

void SCFreshView::draw(QPainter &painter)
{
    View::draw(painter);
    drawRect(painter);
}

void SCFreshView::drawRect(QPainter &painter)
{
    if (m_freshing)
        return;
    const Drop drop = dropFor(m_csHeight);
    const qreal c = bounds().width() / 2;
    const qreal d = drop.stretch;
    const qreal waist = drop.lowerRadius + drop.sideRadius;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addEllipse(QPointF(c, kDropTop), drop.upperRadius, drop.upperRadius);
    shape.addEllipse(QPointF(c, kDropTop + d), drop.lowerRadius, drop.lowerRadius);
    QPainterPath body;
    body.moveTo(c, kDropTop);
    body.lineTo(c + waist, kDropTop + d);
    body.lineTo(c, kDropTop + d);
    body.lineTo(c - waist, kDropTop + d);
    body.closeSubpath();
    // The circles and the triangle overlap; the default odd-even rule would leave holes there.
    shape.setFillRule(Qt::WindingFill);
    shape.addPath(body);
    painter.fillPath(shape, kDropColor);
    // The side circles, in the background colour, carve the drop's waist.
    QPainterPath sides;
    sides.addEllipse(QPointF(c + waist, kDropTop + d), drop.sideRadius, drop.sideRadius);
    sides.addEllipse(QPointF(c - waist, kDropTop + d), drop.sideRadius, drop.sideRadius);
    painter.fillPath(sides, backgroundColor());
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.drawImage(QRectF(c - 12.5, 7.5, 25, 25), Images::named(QStringLiteral("img")));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
