#pragma once

class ViewController;

// Lets a screen end editing with a tap anywhere on its view while the
// keyboard is up. The keyboard observers end with the screen.
void setupForDismissKeyboard(ViewController *screen);
// The tap's action: ends editing in the screen's view.
void tapAnywhereToDismissKeyboard(ViewController *screen);
