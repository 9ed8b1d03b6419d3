#pragma once
#include "platform/media/MoviePlayback.h"

#include <QObject>
#include <QUrl>
#include <memory>

class QMediaPlayer;
class QTimer;
class QVideoWidget;

// Qt's media player (GStreamer on Debian). A file that neither loads nor
// fails within a few seconds (a decoder that is missing may say nothing)
// counts as failed. Main thread.
class QtMoviePlayback : public QObject, public MoviePlayback {
    Q_OBJECT
public:
    QtMoviePlayback();
    ~QtMoviePlayback() override;

    QWidget *videoWidget() override;
    void start(const QString &path, Loaded loaded) override;
    void stop() override;

private:
    void play();
    void report(const QString &error);

    std::unique_ptr<QVideoWidget> m_video;
    QMediaPlayer *m_player;
    QTimer *m_rendererCheck;  // runs while the movie waits for the widget's renderer
    QUrl m_file;
    Loaded m_loaded;
};
