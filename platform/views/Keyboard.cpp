/*
 * Tracks which text input is being edited and whether the keyboard is up, and posts the frames
 * that let listeners move out of its way. editingBegan and editingEnded drive it, and both work on
 * one shared State that the getters read. The state changes before a notification is posted, so a
 * listener that asks isShown or editingInput gets the new answer.
 */
#include "platform/views/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Screen.h"
#include "platform/views/TextInput.h"

#include <QPointer>
#include <QVariantMap>

namespace Keyboard {
namespace {

struct State {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    bool onScreen = true;
#else
    bool onScreen = false;
#endif
    bool shown = false;
    // Becomes null by itself when the input is destroyed, so editingInput never hands out a
    // dangling pointer.
    QPointer<TextInput> input;
};

State &state()
{
    static State value;
    return value;
}

bool isEditor(const QWidget *widget)
{
    // The focus may sit on a child of the input, so the parents count too; a null widget gives
    // false.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const TextInput *>(w))
            return true;
    return false;
}

QRectF downFrame() { return frame().translated(0, height()); }

void post(const QString &name, const QRectF &begin, const QRectF &end)
{
    NotificationCenter::defaultCenter().post(
        name, QVariantMap{{frameBeginKey, begin},
                          {frameEndKey, end},
                          {animationDurationKey, animationDuration},
                          {animationCurveKey, animationCurve}});
}

}  // namespace

bool isOnScreen() { return state().onScreen; }

void setOnScreen(bool onScreen) { state().onScreen = onScreen; }

qreal height() { return isOnScreen() ? onScreenHeight : 0; }

QRectF frame() { return QRectF(0, Screen::height() - height(), Screen::width(), height()); }

bool isShown() { return state().shown; }

TextInput *editingInput() { return state().input; }

void editingBegan(TextInput *input)
{
    state().input = input;
    if (!isOnScreen())
        return;
    const bool wasShown = state().shown;
    state().shown = true;
    // Moving between inputs starts from the up frame, so begin equals end and will-change-frame is
    // left out.
    const QRectF begin = wasShown ? frame() : downFrame();
    if (!wasShown)
        post(willChangeFrameNotification, begin, frame());
    post(willShowNotification, begin, frame());
}

void editingEnded(TextInput *input, const QWidget *next)
{
    State &now = state();
    // A late call from an input that another has replaced must not take the keyboard down.
    if (now.input && now.input != input)
        return;
    now.input = nullptr;
    if (!now.shown)
        return;
    if (isEditor(next))
        return;  // the next input says will-show
    now.shown = false;
    post(willChangeFrameNotification, frame(), downFrame());
    post(willHideNotification, frame(), downFrame());
}

}  // namespace Keyboard
