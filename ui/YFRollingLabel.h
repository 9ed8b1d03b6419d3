#pragma once
#include "platform/views/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class DispatchTimer;
class Label;

// Texts that scroll one after another across one line and report which one
// was tapped. One text that fits stands still, centred.
class YFRollingLabel : public View {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &)>;
    using ClickBlock = std::function<void(int index)>;

    YFRollingLabel(const QRectF &frame, const QStringList &textArray);
    YFRollingLabel(const QRectF &frame, const QStringList &textArray, const QFont &font, const QColor &textColor);

    QStringList textArray() const { return m_textArray; }
    bool isCanRolling() const { return m_canRolling; }
    int currentIndex() const { return m_currentIndex; }
    float speed() const { return m_speed; }
    // Values not above 0 are ignored.
    void setSpeed(float speed);
    qreal internalWidth() const { return m_internalWidth; }
    void setInternalWidth(qreal width);
    // 1 leftwards, 2 rightwards; any other value stands still.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    qreal offsetX() const { return m_offsetX; }

    Block paoMaBl;
    ClickBlock labelClickBlock;

    // Starts the rolling timer, or resumes a held one.
    void beginTimer();
    void pauseTimer();
    void stopTimer();
    // One step of the rolling timer.
    void tick();

private:
    YFRollingLabel(const QRectF &frame, const QStringList &textArray, std::optional<QFont> font,
                   std::optional<QColor> textColor);
    void build();
    Label *makeLabel(int tag, const QColor &fallbackColor);
    void labelTapped(const Label *label);
    int nextIndex() const;

    QStringList m_textArray;
    std::optional<QFont> m_font;
    std::optional<QColor> m_textColor;
    QList<QSizeF> m_textSizes;
    std::array<Label *, 3> m_labels{};
    DispatchTimer *m_rollTimer = nullptr;
    bool m_rollHeld = false;
    DispatchTimer *m_signalTimer;
    bool m_canRolling = false;
    int m_currentIndex = 0;
    float m_speed = 0.1f;
    qreal m_internalWidth = 0;
    int m_orientation = 0;
    qreal m_offsetX = 0;
};
