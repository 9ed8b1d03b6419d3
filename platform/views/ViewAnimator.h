#pragma once
#include <QVariant>

class View;

// Between View and Animation: while the changes of an animation run, the
// view's setters hand their old and new values here instead of showing them.
class ViewAnimator {
public:
    enum class Property { Frame, Alpha, BackgroundColor, Translation, Scale, Rotation, RotationX, RotationY };

    // True when an animation is collecting changes; it then tweens the
    // shown value from `from` to `to`. False otherwise, after stopping any
    // running tween of that property: the caller shows `to` at once.
    static bool capture(View *view, Property property, const QVariant &from, const QVariant &to);
    // Shows one value of a tween.
    static void show(View *view, Property property, const QVariant &value);
};
