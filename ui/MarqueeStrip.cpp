/*
 * Moves four equal labels in a chain of cycles. paomaAnimate() slides them left by one width, and
 * its completion rotates the labels and queues the next cycle. m_isStop is read only at the start
 * of a cycle, and m_cycling tells start() whether a chain is still alive. The 60-second timer runs
 * beside all this, and stop() does not touch it.
 */
#include "ui/MarqueeStrip.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

#include <QTimer>

namespace {

constexpr int kMarqueeSignalMs = 60000;
constexpr double kMarqueeBaseSeconds = 1.5;

}  // namespace

// The division is on integers and drops the rest: 14 units give 2 seconds, not 2.8.
double MarqueeStrip::displayDurationForString(const QString &text) { return double(text.size() / 5); }

MarqueeStrip::MarqueeStrip(const QRectF &frame, const QString &title, const QColor &textColor)
    : View(frame), m_timer(new DispatchTimer(kMarqueeSignalMs, false, [this] { afterDelayHiden(); }, this))
{
    const QString shown = QStringLiteral("  %1  ").arg(title);
    // The four added spaces count too: a title of 10 units is shown as 14, which makes 2 + 1.5 =
    // 3.5 seconds per cycle.
    m_timeInterval = displayDurationForString(shown) + kMarqueeBaseSeconds;
    setBackgroundColor(Color::black());
    setClipsToBounds(true);

    auto makeLabel = [&] {
        auto *label = new Label;
        label->setText(shown);
        label->setFont(Font::bold(14));
        label->setTextColor(textColor);
        return label;
    };
    for (int i = 0; i < 4; ++i)
        m_labelArr.append(makeLabel());
    // All four labels have the same text and font, so the first one's width serves as the step for
    // all.
    const qreal w = m_labelArr[0]->sizeThatFits(QSizeF()).width();
    const qreal h = frame.height();
    for (int i = 0; i < 4; ++i) {
        m_rectMarks[i] = QRectF(i * w, 0, w, h);
        Label *label = m_labelArr[i];
        label->setFrame(m_rectMarks[i]);
        addSubview(label);
    }
    paomaAnimate();
    m_timer->start();
}

void MarqueeStrip::start()
{
    // Cleared before the check below, so a stopped cycle that is still moving finds the flag off
    // at its end and goes on.
    m_isStop = false;
    if (m_cycling)
        return;
    // The labels look alike, so this extra rotation does not show.
    rotateLabels();
    paomaAnimate();
}

void MarqueeStrip::stop() { m_isStop = true; }

void MarqueeStrip::afterDelayHiden()
{
    if (m_block)
        m_block(QStringLiteral("xiaoshi"));
}

void MarqueeStrip::paomaAnimate()
{
    if (m_isStop) {
        m_cycling = false;
        return;
    }
    m_cycling = true;
    Animation::Options options;
    options.duration = m_timeInterval;
    options.curve = Animation::linear();
    const QSizeF front = m_rectMarks[0].size();
    Animation::animate(
        this, options,
        [this, front] {
            // With labels 100 wide, the left edges go from 0, 100, 200, 300 to -100, 0, 100, 200.
            qreal x = -front.width();
            m_labelArr[0]->setFrame(QRectF(QPointF(x, 0), front));
            for (int i = 1; i < m_labelArr.size(); ++i) {
                x += m_labelArr[i - 1]->frame().width();
                m_labelArr[i]->setFrame(QRectF(QPointF(x, 0), m_labelArr[i]->frame().size()));
            }
        },
        [this](bool) {
            rotateLabels();
            // The next turn of the loop, so that instant animations do not recurse.
            QTimer::singleShot(0, this, [this] { paomaAnimate(); });
        });
}

void MarqueeStrip::rotateLabels()
{
    // The label that has left the view goes to the fourth place. The other three already stand on
    // the first three marks after a full cycle, so the strip does not seem to jump.
    m_labelArr.append(m_labelArr.takeFirst());
    m_labelArr.last()->setFrame(m_rectMarks[3]);
    for (int i = 0; i < 3; ++i)
        m_labelArr[i]->setFrame(m_rectMarks[i]);
}
