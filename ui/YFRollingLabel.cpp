/*
 * Rolls texts by moving three reused labels on a repeating timer. build measures the texts once
 * and either places one still label or starts the timer; after that tick advances m_offsetX,
 * places the labels from it and moves m_currentIndex on when the current text has left. Taps are
 * turned back into a text index through the label's tag. A separate timer calls paoMaBl with a
 * fixed word.
 */
#include "ui/YFRollingLabel.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TapGesture.h"

#include <QFontMetricsF>

namespace {

constexpr int kRollingSignalMs = 60000;
constexpr int kRollingTickMs = 20;
constexpr qreal kRollingOverlap = 60;

}  // namespace

YFRollingLabel::YFRollingLabel(const QRectF &frame, const QStringList &textArray)
    : YFRollingLabel(frame, textArray, std::nullopt, std::nullopt)
{
}

YFRollingLabel::YFRollingLabel(const QRectF &frame, const QStringList &textArray, const QFont &font,
                               const QColor &textColor)
    : YFRollingLabel(frame, textArray, std::optional(font), std::optional(textColor))
{
}

YFRollingLabel::YFRollingLabel(const QRectF &frame, const QStringList &textArray, std::optional<QFont> font,
                               std::optional<QColor> textColor)
    : View(frame), m_textArray(textArray), m_font(std::move(font)), m_textColor(std::move(textColor)),
      m_signalTimer(new DispatchTimer(kRollingSignalMs, false, [this] {
          // paoMaBl is looked up when the timer fires, so an owner can set it after construction.
          if (paoMaBl)
              paoMaBl(QStringLiteral("xiaoshi"));
      }, this))
{
    build();
}

void YFRollingLabel::build()
{
    m_signalTimer->start();
    m_internalWidth = bounds().width() / 3;
    const QFontMetricsF metrics(m_font.value_or(Font::system(12)));
    // The huge width keeps long texts from being limited by the view. Sizes are stored in the
    // order of m_textArray, so one index serves both lists.
    for (const QString &text : m_textArray)
        m_textSizes.append(metrics.boundingRect(QRectF(0, 0, 1e6, bounds().height()), Qt::AlignLeft, text).size());
    // first() is reached only with exactly one text. An empty list counts as rolling, and tick
    // then does nothing.
    m_canRolling = m_textArray.size() != 1 || m_textSizes.first().width() > bounds().width();
    if (!m_canRolling) {
        Label *label = makeLabel(102, Color::black());
        label->setText(m_textArray.first());
        label->setFrame(bounds());
        label->setTextAlignment(Qt::AlignHCenter);
        return;
    }
    m_orientation = 1;
    for (int i = 0; i < 3; ++i) {
        // Tags 100 to 102 tell labelTapped which label was hit.
        m_labels[i] = makeLabel(100 + i, Color::white());
        m_labels[i]->setTextAlignment(Qt::AlignHCenter);
    }
    beginTimer();
}

Label *YFRollingLabel::makeLabel(int tag, const QColor &fallbackColor)
{
    auto *label = new Label;
    label->setTag(tag);
    label->setFont(m_font.value_or(Font::system(12)));
    label->setTextColor(m_textColor.value_or(fallbackColor));
    label->setUserInteractionEnabled(true);
    label->addGestureRecognizer(new TapGesture([this, label](GestureRecognizer &) { labelTapped(label); }));
    addSubview(label);
    return label;
}

void YFRollingLabel::labelTapped(const Label *label)
{
    // Label 100 shows the current text and the other two the next one. The still label has tag
    // 102, but with one text nextIndex gives (0 + 1) % 1 = 0, which is right for it too.
    if (labelClickBlock)
        labelClickBlock(label->tag() == 100 ? m_currentIndex : nextIndex());
}

int YFRollingLabel::nextIndex() const
{
    // Wraps to the first text, and avoids a division by zero when there are none.
    return m_textArray.isEmpty() ? 0 : (m_currentIndex + 1) % int(m_textArray.size());
}

void YFRollingLabel::setSpeed(float speed)
{
    if (speed > 0)
        m_speed = speed;
}

void YFRollingLabel::setInternalWidth(qreal width)
{
    if (width > 0)
        m_internalWidth = width;
}

void YFRollingLabel::beginTimer()
{
    // The first call, or one after stopTimer, creates the timer. Later calls restart it only if
    // pauseTimer held it, so calling this while it runs changes nothing.
    if (!m_rollTimer) {
        m_rollTimer = new DispatchTimer(kRollingTickMs, true, [this] { tick(); }, this);
        m_rollTimer->start();
    } else if (m_rollHeld && m_canRolling) {
        m_rollTimer->start();
    }
    m_rollHeld = false;
}

void YFRollingLabel::pauseTimer()
{
    if (m_rollTimer && m_canRolling) {
        m_rollTimer->stop();
        m_rollHeld = true;
    }
}

void YFRollingLabel::stopTimer()
{
    // Offset and index are kept, so a later beginTimer goes on from the same place.
    delete m_rollTimer;
    m_rollTimer = nullptr;
    m_rollHeld = false;
}

void YFRollingLabel::tick()
{
    // Without texts there is nothing to roll.
    if (m_textArray.isEmpty() || (m_orientation != 1 && m_orientation != 2))
        return;
    const qreal s = m_orientation == 1 ? 1 : -1;
    // At the default speed of 0.1 and a tick of 20 ms the text moves about 5 units a second.
    m_offsetX -= s * m_speed;
    const QSizeF current = m_textSizes[m_currentIndex];
    const QSizeF next = m_textSizes[nextIndex()];
    const bool passed = m_orientation == 1 ? m_offsetX <= -current.width() : m_offsetX >= bounds().width();
    // Distance between neighbouring labels. In a view 300 wide the internal width is 100, so the
    // gap is 100 - 60 = 40, and a text 200 wide rolling left has the next one start 240 after it.
    const qreal d = (m_orientation == 1 ? current.width() : next.width()) + m_internalWidth - kRollingOverlap;
    if (passed) {
        // The next label's last position becomes the new offset, so the text taking over does not
        // jump: in that example it stands near 40 when the old one passes -200. The labels are
        // placed again on the following tick.
        m_offsetX = m_labels[1]->frame().x();
        m_currentIndex = nextIndex();
        return;
    }
    auto place = [&](Label *label, const QString &text, const QSizeF &size, qreal x) {
        label->setText(text);
        label->setFrame(QRectF(x, (bounds().height() - size.height()) / 2, size.width(), size.height()));
    };
    place(m_labels[0], m_textArray[m_currentIndex], current, m_offsetX);
    place(m_labels[1], m_textArray[nextIndex()], next, m_offsetX + s * d);
    place(m_labels[2], m_textArray[nextIndex()], next, m_offsetX + 2 * s * d);
}
