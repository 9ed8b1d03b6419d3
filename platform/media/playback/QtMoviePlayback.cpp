/*
 * Plays a movie with QMediaPlayer into a QVideoWidget and reports whether it loaded. start() opens
 * the file at once or, when the widget draws through GL, after a repeating timer has seen the
 * widget's renderer. Media status, player errors, a missing file and a time limit all lead to
 * report(), where the first one takes the callback and the later ones find none.
 */
#include "platform/media/playback/QtMoviePlayback.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QOpenGLContext>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

constexpr int kLoadTimeoutMs = 5000;
constexpr int kRendererCheckMs = 10;

// Whether the video widget draws through GL, whose renderer it makes once it
// first shows.
bool drawsWithGl()
{
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    return shared && shared->isValid();
}

}  // namespace

QtMoviePlayback::QtMoviePlayback()
    : m_video(std::make_unique<QVideoWidget>()), m_player(new QMediaPlayer(this)), m_rendererCheck(new QTimer(this))
{
    m_player->setVideoOutput(m_video.get());
    // A movie whose first frame reaches the sink before the widget's GL
    // renderer does at times stays paused on a black picture: it starts once
    // the renderer is there.
    m_rendererCheck->setInterval(kRendererCheckMs);
    connect(m_rendererCheck, &QTimer::timeout, this, [this] {
        // The sink has no rhi until the renderer exists; the timer then simply comes round again.
        if (!m_video->videoSink()->rhi())
            return;
        m_rendererCheck->stop();
        play();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // One movie can pass through both states; report() lets only the first through.
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            report({});
        else if (status == QMediaPlayer::InvalidMedia)
            report(QStringLiteral("the movie cannot be played"));
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &message) {
        report(message.isEmpty() ? QStringLiteral("the movie cannot be played") : message);
    });
}

QtMoviePlayback::~QtMoviePlayback()
{
    // The player is a child of this object and so outlives m_video, a member. It is stopped here
    // while its video output still exists, and disconnected first so that stopping reports
    // nothing.
    m_player->disconnect(this);
    m_player->stop();
}

QWidget *QtMoviePlayback::videoWidget() { return m_video.get(); }

void QtMoviePlayback::start(const QString &path, Loaded loaded)
{
    m_loaded = std::move(loaded);
    // A folder fails this test too. The answer waits for the event loop, so it comes after start()
    // has returned.
    if (!QFileInfo(path).isFile()) {
        QTimer::singleShot(0, this, [this] { report(QStringLiteral("the movie file is missing")); });
        return;
    }
    // Counted from here, so waiting for the renderer uses up part of the five seconds. Once the
    // movie has loaded, the callback is gone and this does nothing.
    QTimer::singleShot(kLoadTimeoutMs, this, [this] { report(QStringLiteral("the movie did not load")); });
    m_file = QUrl::fromLocalFile(path);
    if (drawsWithGl())
        m_rendererCheck->start();
    else
        play();
}

void QtMoviePlayback::play()
{
    m_player->setSource(m_file);
    m_player->play();
}

void QtMoviePlayback::stop()
{
    // Without this, a later tick of the timer would start the movie after it was stopped.
    m_rendererCheck->stop();
    m_player->stop();
}

void QtMoviePlayback::report(const QString &error)
{
    if (const Loaded loaded = std::exchange(m_loaded, {}))
        loaded(error);
}
