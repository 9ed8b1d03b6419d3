/*
 * Draws a ring of spokes whose bright one moves round while a repeating timer runs. Each tick
 * advances the step and asks for a repaint, and drawing derives every spoke's opacity from that
 * step. The timer's state alone tells whether it is animating; visibility follows it unless hiding
 * when stopped is turned off.
 */
#include "platform/views/ActivityIndicator.h"

#include "platform/core/Dispatch.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
}  // namespace

ActivityIndicator::ActivityIndicator(Style style, QWidget *parent)
    : View(QRectF(0, 0, style == Style::WhiteLarge ? 37 : 20, style == Style::WhiteLarge ? 37 : 20), parent),
      m_timer(new DispatchTimer(kStepMs, true,
                                [this] {
                                    // One turn takes 12 steps of 80 ms, or 960 ms. Stopping leaves
                                    // the step as it is, so a restart goes on from there.
                                    m_step = (m_step + 1) % kSpokes;
                                    update();
                                },
                                this)),
      m_color(style == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white))
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

bool ActivityIndicator::isAnimating() const { return m_timer->isActive(); }

void ActivityIndicator::startAnimating()
{
    if (!m_timer->isActive())
        m_timer->start();
    setHidden(false);
}

void ActivityIndicator::stopAnimating()
{
    m_timer->stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Turning hiding off shows the indicator even while it stands still.
    setHidden(hides && !isAnimating());
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicator::draw(QPainter &painter)
{
    const qreal radius = qMin(bounds().width(), bounds().height()) / 2;
    const QPointF centre = bounds().center();
    QPen pen(m_color, qMax<qreal>(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the current step is the brightest; the ones behind it fade.
        const int age = (m_step - spoke + kSpokes) % kSpokes;
        QColor color = m_color;
        // Opacity falls from 1 at age 0 to 0.25 at age 11. At step 2, spoke 5 has age (2 - 5 + 12)
        // % 12 = 9 and opacity of about 0.39.
        color.setAlphaF(float(1.0 - 0.75 * age / (kSpokes - 1)));
        pen.setColor(color);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * spoke / kSpokes;
        // Spoke 0 points up, as y grows downwards, and later spokes follow clockwise: spoke 3
        // points right.
        const QPointF direction(qSin(angle), -qCos(angle));
        painter.drawLine(centre + direction * radius * 0.45, centre + direction * radius * 0.9);
    }
}
