/*
 * Two keyboard notifications drive one tap recogniser: the will-show observer creates it and adds
 * it to the screen's view, and the will-hide observer takes it off again.
 */
#include "Common/DismissKeyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/TapGesture.h"
#include "platform/views/View.h"
#include "platform/views/ViewController.h"

#include <QPointer>
#include <memory>

void tapAnywhereToDismissKeyboard(ViewController *screen)
{
    if (screen)
        screen->view()->endEditing();
}

void setupForDismissKeyboard(ViewController *screen)
{
    QPointer<ViewController> target = screen;
    // Both closures share this cell, so hiding removes the very tap that showing added, and a
    // second show notice before a hide adds no other.
    auto tap = std::make_shared<QPointer<TapGesture>>();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(screen, QStringLiteral("UIKeyboardWillShowNotification"), [target, tap](const QVariant &) {
        if (!target || *tap)
            return;
        *tap = new TapGesture([target](GestureRecognizer &) { tapAnywhereToDismissKeyboard(target); });
        target->view()->addGestureRecognizer(*tap);
    });
    center.addObserver(screen, QStringLiteral("UIKeyboardWillHideNotification"), [target, tap](const QVariant &) {
        if (target && *tap)
            target->view()->removeGestureRecognizer(*tap);
        *tap = nullptr;
    });
}
