#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class Button;
class Label;
class ManualClock;
class NavigationController;
class TextInput;
class View;
class ViewController;

// Helpers for screen tests: find what the member sees in the key window,
// touch it through real mouse events, save a picture of the window.
namespace view_testing {

// True when `view` and all its superviews are shown (not hidden, alpha above 0).
bool isShown(const View *view);
// Every shown view of the key window (overlays included) that `match` accepts, back to front.
QList<View *> findViews(const std::function<bool(View *)> &match);
// The front-most shown label whose text is exactly `text`, or nullptr.
Label *findLabel(const QString &text);
// The front-most shown button that a screen reader names `text`: its title,
// the words of its picture or what is on or under it.
Button *findButton(const QString &text);

// A click at the centre of `view`, sent to the window, so it lands on
// whatever is on top there. False (and no click) when the view is not shown.
bool tap(View *view);
void tapAt(const QPointF &windowPoint);
// A touch that goes down at `from`, moves in `steps` steps to `to` over
// `seconds`, and lifts there (window coordinates).
void drag(const QPointF &from, const QPointF &to, double seconds = 0.2, int steps = 10);
// Presses, holds while `clock` moves on `holdMs`, lifts.
void press(const QPointF &windowPoint, ManualClock &clock, qint64 holdMs);

// Presses `view` as a screen reader does, through its accessibility action.
// False when it offers none.
bool pressByAccessibility(View *view);

// Taps the text field or text view (giving it the focus through the
// window, as a member would) and types `text` into it key by key. False when
// it did not take the focus.
bool typeInto(TextInput *input, const QString &text);

// The phone's on-screen keyboard, shown for inputs being edited while this
// lives (the desktop shows none); a test fixture holds one as a member.
class OnScreenKeyboard {
public:
    OnScreenKeyboard();
    ~OnScreenKeyboard();
    OnScreenKeyboard(const OnScreenKeyboard &) = delete;
    OnScreenKeyboard &operator=(const OnScreenKeyboard &) = delete;
};

// Makes a white screen the key window's root and shows the window. The
// screen's whole area is one button; each tap on it adds one to `taps`.
ViewController *showTapCountingScreen(int &taps);

// Makes a navigation controller over a plain screen the key window's root,
// shows the window, and returns the controller.
NavigationController *showNavigationRoot();

// Where screenshots go: the folder TAVORAN_SHOTS names, else one under the temporary folder.
QString shotPath(const QString &name);
// Saves the key window as shotPath(name) and returns the path, or an empty
// text when the picture could not be saved.
QString saveShot(const QString &name);

}  // namespace view_testing
