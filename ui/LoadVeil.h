#pragma once
#include "platform/views/View.h"

#include <functional>

class GifView;

// The loading overlay: darkens the whole window, plays a small GIF in its
// centre and takes every touch while it is visible. Callers set the GIF,
// show it before a request and dismiss it when the request ends, either way.
// Screens use the shared instance or one of their own; each sits on the key
// window and, dismissed, stays there transparent until shown again.
class LoadVeil : public View {
    Q_OBJECT
public:
    LoadVeil();

    // The shared overlay, made on first use.
    static LoadVeil *instance();

    // Brings the overlay to the front and fades it in (0.3 s); while shown,
    // it first fades out fully and then in again.
    void show();
    // Fades the overlay out (0.3 s) when it is shown; otherwise nothing.
    void dismiss();
    // The app's GIF of that file name, extension included ("load.gif").
    void setGifWithImageName(const QString &name);

    GifView *imageView() const { return m_imageView; }
    // From the start of a fade-in to the end of the next fade-out.
    bool shown() const { return m_shown; }

private:
    void reveal();
    void fadeIn();
    // Runs `then` at the end of the fade-out unless a later fade took over.
    void fadeOut(std::function<void()> then);

    GifView *m_imageView;
    bool m_shown = false;
    int m_fade = 0;
};
