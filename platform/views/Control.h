#pragma once
#include "platform/views/View.h"

#include <array>
#include <functional>

// The base of views that act on touches: buttons, and the switches,
// pickers and sliders to come. A control tracks the touch that lands on it:
// TouchDown when it goes down, highlighted while it is inside,
// TouchUpInside when it lifts inside. Subclasses send ValueChanged when
// their value changes. A disabled control takes touches and does nothing.
// Tap recognisers of the views around a control leave its touches to it.
class Control : public View {
    Q_OBJECT
public:
    enum class Event { TouchDown, TouchUpInside, ValueChanged };
    using Action = std::function<void()>;

    explicit Control(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Replaces the action run on `event`; an empty one clears it.
    void setAction(Action action, Event event = Event::TouchUpInside);
    void sendActions(Event event);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    // True while a touch that went down on the control lasts.
    bool isTracking() const { return m_tracking; }

    bool allowsGestureRecognizer(const GestureRecognizer &recognizer) const override;
    // A control with an action; a plain container takes no press.
    bool accessibilityActivatable() const override;
    void accessibilityActivate() override { sendActions(Event::TouchUpInside); }
    void addAccessibilityState(QAccessible::State &state) const override { state.selected = m_selected; }

protected:
    void setHighlighted(bool highlighted);
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;
    void touchCancelled(const Touch &touch) override;
    void changeEvent(QEvent *event) override;

private:
    bool isInside(const Touch &touch) const;

    std::array<Action, 3> m_actions;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
};
