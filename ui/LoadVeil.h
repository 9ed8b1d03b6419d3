#pragma once
#include "platform/views/View.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <functional>

class GifView;

// The loading overlay: darkens the whole window, plays a small GIF in its
// centre and takes every touch while it is visible. Callers set the GIF,
// show it before a request and dismiss it when the request ends, either way.
// Screens use the shared instance or one of their own; each sits on the key
// window and, dismissed, stays there transparent until shown again.
//
// An optional dimming layer (overlayView) can lie under the overlay; it is
// made on first need and kept, and dismissing takes it off the window.
class LoadVeil : public View {
    Q_OBJECT
public:
    LoadVeil();
    ~LoadVeil() override;

    // The shared overlay, made on first use.
    static LoadVeil *instance();
    // A new overlay of one request of `owner`, playing "load.gif" and shown.
    // It goes with `owner` if that goes first; the request ends it with
    // dismissAndDelete, so overlapping requests each end their own.
    static LoadVeil *showForRequest(QObject *owner);
    // Fades out when shown, then takes itself off the window for good.
    void dismissAndDelete();

    // Brings the overlay to the front and fades it in (0.3 s); while shown,
    // it first fades out fully and then in again.
    void show();
    // As show(), with the dimming layer on the window under the overlay.
    void showWithOverlay();
    // Takes the dimming layer off and fades the overlay out (0.3 s) when it
    // is shown; otherwise nothing.
    void dismiss();
    // Fades out when shown and then takes the dimming layer off and runs
    // `block`; runs `block` at once when not shown.
    void dismiss(std::function<void()> block);

    // Starts the GIF and fades in (0.3 s).
    void fadeIn();
    // Fades out (0.3 s), then clears `shown` and stops the GIF unless a later
    // fade took over.
    void fadeOut();
    // As fadeOut(), then runs `block`, also when a later fade took over.
    void fadeOutComplate(std::function<void()> block);

    // The dimming layer: window-sized, black, fading to alpha 0.3 once made.
    View *overlay();
    // Takes the dimming layer off the window and returns it.
    View *removeoverlayView();
    View *overlayView() const { return m_overlayView; }

    // The app's GIF of that file name, extension included ("load.gif").
    void setGifWithImageName(const QString &name);
    // The GIF in the file at `fileUrl`.
    void setGifWithURL(const QUrl &fileUrl);
    // The images as a frame animation, the whole list every 0.3 s; it plays
    // from the next fade-in.
    void setGifWithImages(const QList<QImage> &images);

    // A progress HUD on `view` with `text` under the app's animated "pika2";
    // touches pass through it to the view.
    static void setGifWithProgress(const QString &text, View *view);
    // Hides the progress HUD of `view`.
    static void hideHUDForView(View *view);

    GifView *imageView() const { return m_imageView; }
    // From the start of a fade-in to the end of the next fade-out.
    bool shown() const { return m_shown; }

    // Says it is busy while shown.
    void addAccessibilityState(QAccessible::State &state) const override { state.busy = m_shown; }

private:
    void reveal();
    // Sets `shown` and tells accessibility of a change.
    void setShown(bool shown);
    // When shown: fades out, takes the dimming layer off and calls `then`
    // with whether no later fade took over; else calls then(true) at once.
    void dismissThen(std::function<void(bool latest)> then);
    void fadeOutThen(std::function<void(bool latest)> then);

    GifView *m_imageView;
    QPointer<View> m_overlayView;
    bool m_shown = false;
    int m_fade = 0;
};
