#pragma once
#include <QString>

class View;

// A short text over a screen's view that goes by itself after 1.5 s.
namespace ChatHint {

void show(View *view, const QString &text);

}  // namespace ChatHint
