#pragma once
#include "platform/views/Control.h"
#include "platform/views/GestureRecognizer.h"

#include <QColor>
#include <optional>

class Label;
class PanGesture;

// An on/off switch: a coloured on track, a white off track over it and a
// round thumb that the member taps or drags from one end to the other.
// Owners read isOn and listen for ValueChanged, which is sent at the end of
// every animated change (tap or drag), also when the state stays the same.
class WPCustomSwitch : public Control {
    Q_OBJECT
public:
    enum Shape { Pill = 0, SmallCorners = 1, Square = 2 };

    explicit WPCustomSwitch(const QRectF &frame = {}, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    // At once, without animation and without an event.
    void setOn(bool on);

    int shape() const { return m_shape; }
    void setShape(int shape);
    bool shadow() const { return m_shadow; }
    void setShadow(bool shadow);
    QPointF shadowOffset() const { return {0, 1}; }
    qreal shadowRadius() const { return m_shadowRadius; }
    qreal shadowOpacity() const { return m_shadowOpacity; }

    std::optional<QColor> onTintColor() const { return m_onTintColor; }
    void setOnTintColor(const QColor &color);
    std::optional<QColor> tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    std::optional<QColor> thumbTintColor() const { return m_thumbTintColor; }
    void setThumbTintColor(const QColor &color);
    // An invalid colour removes the border.
    QColor onTintBorderColor() const { return m_onTintBorderColor; }
    void setOnTintBorderColor(const QColor &color);
    QColor tintBorderColor() const { return m_tintBorderColor; }
    void setTintBorderColor(const QColor &color);

    View *onBackgroundView() const { return m_onBackgroundView; }
    View *offBackgroundView() const { return m_offBackgroundView; }
    View *thumbView() const { return m_thumbView; }
    Label *onBackLabel() const { return m_onBackLabel; }
    Label *offBackLabel() const { return m_offBackLabel; }

    // Where the thumb's centre rests when off and when on.
    qreal offPosition() const;
    qreal onPosition() const;
    // What a pan callback does once the thumb's centre would be at `x`,
    // moving at `velocity`: the state to animate to, or none.
    std::optional<bool> panTarget(qreal x, qreal velocity, GestureRecognizer::State state) const;

    void handleSwitchTap(GestureRecognizer &recognizer);
    void handleBgTap(GestureRecognizer &recognizer);
    void handlePan(PanGesture &recognizer);
    void animateToDestination(const QPointF &centre, double duration, bool on);
    void updateSwitch(bool on);

    // A press toggles the switch as a tap does; it says whether it is on.
    void accessibilityActivate() override { toggleAnimated(); }
    void addAccessibilityState(QAccessible::State &state) const override;

private:
    void setupUI();
    void toggleAnimated();
    // Keeps the state and tells accessibility of a change.
    void setOnState(bool on);

    bool m_on = false;
    int m_shape = Pill;
    bool m_shadow = true;
    qreal m_shadowRadius = 0.5;
    qreal m_shadowOpacity = 0.3;
    std::optional<QColor> m_onTintColor;
    std::optional<QColor> m_tintColor;
    std::optional<QColor> m_thumbTintColor;
    QColor m_onTintBorderColor;
    QColor m_tintBorderColor;
    View *m_onBackgroundView = nullptr;
    View *m_offBackgroundView = nullptr;
    View *m_thumbView = nullptr;
    Label *m_onBackLabel = nullptr;
    Label *m_offBackLabel = nullptr;
};
