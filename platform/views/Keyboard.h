#pragma once
#include <QRectF>
#include <QString>

class QWidget;
class TextInput;

// The on-screen keyboard of a phone. Where one is shown, it is up while a
// text field or text view is being edited, and follows that input: it goes
// down when the input resigns, or is hidden, removed from its superview or
// destroyed (itself or with a superview), once. Moving from one input to
// another keeps it up and posts will-show again. Where none is shown (the
// desktop, by default) its height is 0: it never goes up and posts nothing,
// so nothing moves out of its way; the input being edited is still known.
//
// Notifications (NotificationCenter), each with a QVariantMap userInfo of
// the begin and end frames (QRectF; up: 216 points high at the bottom of the
// screen, down: just below it), the animation duration (0.25 s) and the
// animation-curve value (7, the keyboard's own; Animation::curveForValue):
// will-change-frame when it goes up or down, then will-show or will-hide.
namespace Keyboard {

inline const QString willShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString willHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString willChangeFrameNotification = QStringLiteral("UIKeyboardWillChangeFrameNotification");
inline const QString frameBeginKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString frameEndKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString animationDurationKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
inline const QString animationCurveKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");

constexpr qreal onScreenHeight = 216;
constexpr double animationDuration = 0.25;
constexpr int animationCurve = 7;

// Whether the keyboard is drawn on the screen: on phones, not on the desktop.
bool isOnScreen();
// Tests turn the phone's keyboard on and off; set it while no input is edited.
void setOnScreen(bool onScreen);
// 216 points where the keyboard is on the screen, 0 elsewhere.
qreal height();
// The frame when up.
QRectF frame();
bool isShown();
// The input being edited, or nullptr.
TextInput *editingInput();

// Called by the inputs. `next` is the widget taking the focus, if any: an
// input's editor keeps the keyboard up for that input.
void editingBegan(TextInput *input);
void editingEnded(TextInput *input, const QWidget *next);

}  // namespace Keyboard
