#include "platform/media/playback/QtMoviePlayback.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {

constexpr int kLoadTimeoutMs = 5000;

}  // namespace

QtMoviePlayback::QtMoviePlayback() : m_video(std::make_unique<QVideoWidget>()), m_player(new QMediaPlayer(this))
{
    m_player->setVideoOutput(m_video.get());
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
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
    m_player->disconnect(this);
    m_player->stop();
}

QWidget *QtMoviePlayback::videoWidget() { return m_video.get(); }

void QtMoviePlayback::start(const QString &path, Loaded loaded)
{
    m_loaded = std::move(loaded);
    if (!QFileInfo(path).isFile()) {
        QTimer::singleShot(0, this, [this] { report(QStringLiteral("the movie file is missing")); });
        return;
    }
    QTimer::singleShot(kLoadTimeoutMs, this, [this] { report(QStringLiteral("the movie did not load")); });
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void QtMoviePlayback::stop() { m_player->stop(); }

void QtMoviePlayback::report(const QString &error)
{
    if (const Loaded loaded = std::exchange(m_loaded, {}))
        loaded(error);
}
