#include "platform/views/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <QVariantMap>

namespace Keyboard {
namespace {

bool &shown()
{
    static bool value = false;
    return value;
}

bool isEditor(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const TextField *>(w) || qobject_cast<const TextView *>(w))
            return true;
    return false;
}

QVariantMap userInfo(const QRectF &endFrame)
{
    return {{frameEndKey, endFrame}, {animationDurationKey, animationDuration}};
}

}  // namespace

QRectF frame() { return QRectF(0, Screen::height() - height, Screen::width(), height); }

bool isShown() { return shown(); }

void editingBegan()
{
    shown() = true;
    NotificationCenter::defaultCenter().post(willShowNotification, userInfo(frame()));
}

void editingEnded(const QWidget *next)
{
    if (!shown() || isEditor(next))
        return;
    shown() = false;
    NotificationCenter::defaultCenter().post(willHideNotification, userInfo(frame().translated(0, height)));  // ends below the screen
}

}  // namespace Keyboard
