#pragma once
#include <QString>
#include <functional>

class QWidget;

// Plays a movie file into a widget: Qt Multimedia, or a stand-in in tests.
class MoviePlayback {
public:
    // An empty error: the movie has loaded and plays.
    using Loaded = std::function<void(const QString &error)>;

    virtual ~MoviePlayback() = default;
    // Where the picture shows; owned by the playback.
    virtual QWidget *videoWidget() = 0;
    // Starts `path`; `loaded` runs once, on the main thread.
    virtual void start(const QString &path, Loaded loaded) = 0;
    virtual void stop() = 0;
};
