#include "platform/views/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Screen.h"
#include "platform/views/TextInput.h"

#include <QPointer>
#include <QVariantMap>

namespace Keyboard {
namespace {

struct State {
    bool shown = false;
    QPointer<TextInput> input;
};

State &state()
{
    static State value;
    return value;
}

bool isEditor(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const TextInput *>(w))
            return true;
    return false;
}

QRectF downFrame() { return frame().translated(0, height); }

void post(const QString &name, const QRectF &begin, const QRectF &end)
{
    NotificationCenter::defaultCenter().post(
        name, QVariantMap{{frameBeginKey, begin},
                          {frameEndKey, end},
                          {animationDurationKey, animationDuration},
                          {animationCurveKey, animationCurve}});
}

}  // namespace

QRectF frame() { return QRectF(0, Screen::height() - height, Screen::width(), height); }

bool isShown() { return state().shown; }

TextInput *editingInput() { return state().input; }

void editingBegan(TextInput *input)
{
    const bool wasShown = state().shown;
    state().shown = true;
    state().input = input;
    const QRectF begin = wasShown ? frame() : downFrame();
    if (!wasShown)
        post(willChangeFrameNotification, begin, frame());
    post(willShowNotification, begin, frame());
}

void editingEnded(TextInput *input, const QWidget *next)
{
    State &now = state();
    if (!now.shown || (now.input && now.input != input))
        return;
    now.input = nullptr;
    if (isEditor(next))
        return;  // the next input says will-show
    now.shown = false;
    post(willChangeFrameNotification, frame(), downFrame());
    post(willHideNotification, frame(), downFrame());
}

}  // namespace Keyboard
