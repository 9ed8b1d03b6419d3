/*
 * Shows one movie below a done bar and turns the playback's answer into a load state. The
 * constructor makes the playback, viewDidLoad() places its video widget and starts the file, and
 * loaded() records the outcome, shows the label on failure and tells the handler. The playback
 * owns the video widget throughout; the view only borrows it as a child.
 */
#include "platform/media/MoviePlayerViewController.h"

#include "platform/media/MediaPlaybackModule.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/SharedGlContext.h"

#include <QPointer>
#include <QWidget>

namespace {

constexpr qreal kDoneBarHeight = 64;

MoviePlayerViewController::PlaybackFactory &replacedFactory()
{
    static MoviePlayerViewController::PlaybackFactory factory;
    return factory;
}

std::unique_ptr<MoviePlayback> makePlayback()
{
    // The factory is asked at each construction, so replacing it leaves the players already made
    // as they are.
    if (replacedFactory())
        return replacedFactory()();
    SharedGlContext::prepare();  // before the video widget
    return MediaPlaybackModule::playback().createMoviePlayback();
}

}  // namespace

MoviePlayerViewController::MoviePlayerViewController(const QString &path, QObject *parent)
    : ViewController(parent), m_path(path),
      m_playback(makePlayback())
{
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    m_playback->stop();
    // The video widget goes with its playback, not with the view.
    if (QWidget *video = m_playback->videoWidget())
        video->setParent(nullptr);
}

void MoviePlayerViewController::setPlaybackFactory(PlaybackFactory factory) { replacedFactory() = std::move(factory); }

void MoviePlayerViewController::viewDidLoad()
{
    View *root = view();
    root->setBackgroundColor(Qt::black);
    if (QWidget *video = m_playback->videoWidget()) {
        video->setParent(root);
        // On a screen 800 high the picture starts at 64 and is 736 high, which leaves room for the
        // done button, ending at 20 + 44 = 64.
        video->setGeometry(0, int(kDoneBarHeight), int(Screen::width()), int(Screen::height() - kDoneBarHeight));
        video->show();
    }
    m_errorLabel = new Label(QRectF(20, Screen::height() / 2 - 22, Screen::width() - 40, 44));
    m_errorLabel->setTextColor(Qt::white);
    m_errorLabel->setTextAlignment(Qt::AlignCenter);
    m_errorLabel->setHidden(true);
    root->addSubview(m_errorLabel);
    auto *done = new Button(QRectF(0, 20, 70, 44));
    done->setTitle(QStringLiteral("完成"));
    done->setTitleColor(Qt::white);
    done->setAction([this] { dismissViewController(true); });
    root->addSubview(done);

    // Started last, because loaded() uses m_errorLabel. The guarded pointer drops an answer that
    // comes once this player has gone.
    QPointer<MoviePlayerViewController> self(this);
    m_playback->start(m_path, [self](const QString &error) {
        if (self)
            self->loaded(error);
    });
}

void MoviePlayerViewController::loaded(const QString &error)
{
    m_state = error.isEmpty() ? LoadState::Playable : LoadState::Failed;
    m_error = error;
    if (!error.isEmpty()) {
        qWarning("the movie cannot be played: %s", qPrintable(error));
        if (QWidget *video = m_playback->videoWidget())
            video->hide();
        m_errorLabel->setText(QStringLiteral("无法播放该视频"));
        m_errorLabel->setHidden(false);
    }
    // Told last, so that a handler asking for loadState() or errorText() sees the outcome.
    if (m_stateChanged)
        m_stateChanged(m_state);
}
