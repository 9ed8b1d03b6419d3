#pragma once
#include <QRectF>
#include <QString>

class QWidget;

// The on-screen keyboard the desktop lacks. Text fields and text views tell
// it when editing begins and ends; it posts the keyboard notifications
// through NotificationCenter with a QVariantMap userInfo holding the end
// frame (QRectF, 216 points high at the bottom of the screen) and the
// animation duration (0.25 s). Moving from one field to another posts
// will-show again and no will-hide.
namespace Keyboard {

inline const QString willShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString willHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString frameEndKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString animationDurationKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");

constexpr qreal height = 216;
constexpr double animationDuration = 0.25;

QRectF frame();
bool isShown();

// Called by the editors. `next` is the widget taking the focus, if any.
void editingBegan();
void editingEnded(const QWidget *next);

}  // namespace Keyboard
