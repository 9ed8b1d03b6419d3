#pragma once
#include <QString>

class Label;
class View;

// A white, centred 15-point title across the middle of a navigation view
// (80 points in from each side, at y 30, 50 on the tall screen).
Label *addNavigationTitle(View *navigationView, const QString &text);
