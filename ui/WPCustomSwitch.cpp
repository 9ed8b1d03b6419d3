/*
 * Draws a switch from two stacked tracks and a thumb, and turns taps, drags and accessibility
 * presses into one animated change. Gestures pick a destination, animateToDestination moves the
 * views there, and updateSwitch stores the state and sends the event once the animation has
 * finished. setOn skips that path and places the views directly. The thumb's two rest positions
 * are computed from the current frames and also bound the drag.
 */
#include "ui/WPCustomSwitch.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/PanGesture.h"
#include "platform/views/TapGesture.h"
#include "platform/views/ViewAccessibility.h"

#include <utility>

namespace {

// Total gap between the thumb and the track's height, half of it on either side.
constexpr qreal kThumbInset = 3;
constexpr qreal kLabelInset = 15;
constexpr qreal kTrackBorderWidth = 1.75;
constexpr float kSwitchSeconds = 0.3f;

QColor defaultOnTrackColor() { return Color::rgb(19, 121, 208); }

}  // namespace

WPCustomSwitch::WPCustomSwitch(const QRectF &frame, QWidget *parent) : Control(frame, parent) { setupUI(); }

void WPCustomSwitch::setupUI()
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // The tracks do not exist yet, so this only records the shape; the radii set below are those
    // of Pill.
    setShape(Pill);
    setBackgroundColor(Color::clear());

    m_onBackgroundView = new View(QRectF(0, 0, w, h));
    m_onBackgroundView->setBackgroundColor(defaultOnTrackColor());
    m_onBackgroundView->setCornerRadius(h / 2);
    addSubview(m_onBackgroundView);
    m_onBackLabel = new Label(QRectF(kLabelInset, 0, w - kLabelInset, h));
    m_onBackLabel->setTextColor(Color::black());
    m_onBackLabel->setTextAlignment(Qt::AlignLeft);
    m_onBackgroundView->addSubview(m_onBackLabel);

    m_offBackgroundView = new View(QRectF(0, 0, w, h));
    m_offBackgroundView->setBackgroundColor(Color::white());
    m_offBackgroundView->setCornerRadius(h / 2);
    // Added after the on track and so lying over it: the on colour shows only as this view fades
    // or shrinks away. The thumb comes last, to stay on top.
    addSubview(m_offBackgroundView);
    m_offBackLabel = new Label(QRectF(0, 0, w - kLabelInset, h));
    m_offBackLabel->setFont(Font::system(15));
    m_offBackLabel->setTextAlignment(Qt::AlignRight);
    m_offBackgroundView->addSubview(m_offBackLabel);

    const qreal side = h - kThumbInset;
    m_thumbView = new View(QRectF(0, 0, side, side));
    m_thumbView->setBackgroundColor(Color::white());
    m_thumbView->setCornerRadius(side / 2);
    addSubview(m_thumbView);
    setShadow(true);
    // The y set here is kept by setOn and by later moves, which change only x.
    m_thumbView->setCenter(QPointF(side / 2, h / 2));

    m_thumbView->addGestureRecognizer(new TapGesture([this](GestureRecognizer &g) { handleSwitchTap(g); }));
    addGestureRecognizer(new TapGesture([this](GestureRecognizer &g) { handleBgTap(g); }));
    m_thumbView->addGestureRecognizer(new PanGesture([this](GestureRecognizer &g) {
        handlePan(static_cast<PanGesture &>(g));
    }));
    // Moves the thumb from its provisional centre to offPosition. The state is already off, so
    // accessibility is not told of a change.
    setOn(false);
}

// Equals half the switch's height at first: in a 51 by 31 switch the thumb is 28 wide and rests at
// (28 + 3) / 2 = 15.5, leaving 1.5 free at the left.
qreal WPCustomSwitch::offPosition() const { return (m_thumbView->frame().width() + kThumbInset) / 2; }

qreal WPCustomSwitch::onPosition() const
{
    // Mirrors offPosition from the right end: 51 - 15.5 = 35.5 for the same switch.
    return m_onBackgroundView->frame().width() - (m_thumbView->frame().width() + kThumbInset) / 2;
}

void WPCustomSwitch::setOn(bool on)
{
    setOnState(on);
    m_onBackgroundView->setAlpha(on ? 1 : 0);
    // The off track goes by scale here and by alpha in animated changes; both
    // are set, so that neither way leaves it hidden for the other.
    m_offBackgroundView->setScale(on ? 0 : 1);
    m_offBackgroundView->setAlpha(on ? 0 : 1);
    m_thumbView->setCenter(QPointF(on ? onPosition() : offPosition(), m_thumbView->center().y()));
}

void WPCustomSwitch::setShape(int shape)
{
    m_shape = shape;
    // During setupUI there are no views to round yet.
    if (!m_onBackgroundView)
        return;
    const qreal h = bounds().height();
    qreal track = 0;
    qreal thumb = 0;
    switch (shape) {
    case Pill:
        track = h / 2;
        thumb = (h - kThumbInset) / 2;
        break;
    case SmallCorners:
        track = thumb = 4;
        break;
    // Both radii stay 0.
    case Square:
        break;
    default:
        // An unknown shape is recorded but leaves the corners as they were.
        return;
    }
    m_onBackgroundView->setCornerRadius(track);
    m_offBackgroundView->setCornerRadius(track);
    m_thumbView->setCornerRadius(thumb);
}

void WPCustomSwitch::setShadow(bool shadow)
{
    // The radius and opacity are derived here, and so follow the flag rather than being set on
    // their own.
    m_shadow = shadow;
    m_shadowRadius = shadow ? 0.5 : 0;
    m_shadowOpacity = shadow ? 0.3 : 0;
    // Drawn as a faint rim of the thumb.
    m_thumbView->setBorderColor(Color::rgb(0, 0, 0, m_shadowOpacity));
    m_thumbView->setBorderWidth(m_shadowRadius);
}

void WPCustomSwitch::setOnTintColor(const QColor &color)
{
    m_onTintColor = color;
    m_onBackgroundView->setBackgroundColor(color);
}

void WPCustomSwitch::setTintColor(const QColor &color)
{
    m_tintColor = color;
    m_offBackgroundView->setBackgroundColor(color);
}

void WPCustomSwitch::setThumbTintColor(const QColor &color)
{
    m_thumbTintColor = color;
    m_thumbView->setBackgroundColor(color);
}

void WPCustomSwitch::setOnTintBorderColor(const QColor &color)
{
    m_onTintBorderColor = color;
    m_onBackgroundView->setBorderColor(color);
    // An invalid colour gives width 0, so no border is drawn.
    m_onBackgroundView->setBorderWidth(color.isValid() ? kTrackBorderWidth : 0);
}

void WPCustomSwitch::setTintBorderColor(const QColor &color)
{
    m_tintBorderColor = color;
    m_offBackgroundView->setBorderColor(color);
    m_offBackgroundView->setBorderWidth(color.isValid() ? kTrackBorderWidth : 0);
}

void WPCustomSwitch::toggleAnimated()
{
    // m_on changes only when an animation finishes, so until then this aims at the opposite of the
    // last settled state.
    const qreal y = m_thumbView->center().y();
    if (m_on)
        animateToDestination(QPointF(offPosition(), y), kSwitchSeconds, false);
    else
        animateToDestination(QPointF(onPosition(), y), kSwitchSeconds, true);
}

void WPCustomSwitch::handleSwitchTap(GestureRecognizer &recognizer)
{
    if (recognizer.state() == GestureRecognizer::State::Ended)
        toggleAnimated();
}

void WPCustomSwitch::handleBgTap(GestureRecognizer &recognizer)
{
    if (recognizer.state() == GestureRecognizer::State::Ended)
        toggleAnimated();
}

// Decides from the unclamped position. With rest positions 15.5 and 35.5, a release at 25 goes off
// at velocity -10 and on at velocity 0 or above; a release at exactly 35.5 without leftward speed
// needs no move. Past either end a drag still in progress animates at once by its direction, so x
// 40 at velocity 5 gives on, while a release there gives none.
std::optional<bool> WPCustomSwitch::panTarget(qreal x, qreal velocity, GestureRecognizer::State state) const
{
    using State = GestureRecognizer::State;
    if (x >= offPosition() && x <= onPosition()) {
        if (state != State::Ended)
            return std::nullopt;
        if (velocity < 0)
            return false;
        if (x < onPosition())
            return true;
        return std::nullopt;
    }
    if (state == State::Began || state == State::Changed)
        return velocity >= 0;
    return std::nullopt;
}

void WPCustomSwitch::handlePan(PanGesture &recognizer)
{
    // The translation is what has built up since the last reset, so it is added to the thumb's
    // present centre.
    const qreal x = m_thumbView->center().x() + recognizer.translationInView(m_thumbView).x();
    const qreal y = m_thumbView->center().y();
    if (x >= offPosition() && x <= onPosition()) {
        m_thumbView->setCenter(QPointF(x, y));
        // Without this reset the distance just applied would be added again by the next callback.
        // Outside the range it is not reset, and the thumb stays where it is.
        recognizer.setTranslation(QPointF(), m_thumbView);
    }
    const qreal velocity = recognizer.velocityInView(m_thumbView).x();
    // No target means that the drag goes on or that the thumb already rests where it should.
    if (const std::optional<bool> target = panTarget(x, velocity, recognizer.state()))
        animateToDestination(QPointF(*target ? onPosition() : offPosition(), y), kSwitchSeconds, *target);
}

void WPCustomSwitch::animateToDestination(const QPointF &centre, double duration, bool on)
{
    // Back to full size after setOn(true), still invisible by its alpha.
    m_offBackgroundView->setScale(1);
    Animation::Options options;
    options.duration = duration;
    options.curve = Animation::easeOut();
    Animation::animate(
        this, options,
        [this, centre, on] {
            m_thumbView->setCenter(centre);
            m_onBackgroundView->setAlpha(on ? 1 : 0);
        },
        [this, on](bool finished) {
            // An animation that is cut short neither stores the state nor sends the event.
            if (finished)
                updateSwitch(on);
        });
    // Fades the off track over the same time and curve, uncovering or covering the on track while
    // the thumb moves.
    Animation::animate(this, options, [this, on] { m_offBackgroundView->setAlpha(on ? 0 : 1); });
}

void WPCustomSwitch::updateSwitch(bool on)
{
    // The state is stored before the event goes out, so listeners that read isOn get the new
    // value.
    setOnState(on);
    sendActions(Event::ValueChanged);
}

void WPCustomSwitch::setOnState(bool on)
{
    // exchange stores the new state and returns the old one; when they are equal there is nothing
    // to announce.
    if (std::exchange(m_on, on) == on)
        return;
    QAccessible::State changed;
    changed.checked = true;
    ViewAccessibility::tellStateChanged(this, changed);
}

void WPCustomSwitch::addAccessibilityState(QAccessible::State &state) const
{
    // The base class fills in its part first, then the switch adds its own.
    Control::addAccessibilityState(state);
    state.checkable = true;
    state.checked = m_on;
}
