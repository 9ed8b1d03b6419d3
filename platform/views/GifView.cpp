/*
 * Plays either a list of decoded frames or a QMovie, and the list wins whenever it is not empty.
 * Setting one source stops the timer, empties the other and starts again only if the view was
 * playing. Each timer tick moves one frame on and sets the timer for that frame's own delay, so
 * stopping the timer is enough to hold the current frame.
 */
#include "platform/views/GifView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Images.h"

#include <QFile>
#include <QHash>
#include <QPainter>

#include <utility>

namespace {

const QLatin1String appPictures(":/images/");

// The frames the build decoded from one of the app's own GIFs, read once
// each; none for any other file.
const FramesFile::Animation *decodedFrames(const QString &gifPath)
{
    if (!gifPath.startsWith(appPictures) || !gifPath.endsWith(QLatin1String(".gif")))
        return nullptr;
    static QHash<QString, FramesFile::Animation> read;
    auto found = read.constFind(gifPath);
    if (found == read.constEnd()) {
        // For ":/images/cat.gif" this opens ":/images/cat.frames". A file that cannot be opened is
        // stored too, as an empty animation, so it is tried once and later calls go straight to
        // the movie.
        QFile file(gifPath.chopped(4) + QLatin1String(".frames"));
        FramesFile::Animation animation;
        if (file.open(QIODevice::ReadOnly))
            animation = FramesFile::decode(file.readAll());
        found = read.insert(gifPath, std::move(animation));
    }
    return found->frames.isEmpty() ? nullptr : &*found;
}

}  // namespace

GifView::GifView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), m_frameTimer(new DispatchTimer(0, false, [this] { showNextFrame(); }, this))
{
    setUserInteractionEnabled(false);
    // The movie is never started: the view steps it along the timeline.
    connect(&m_movie, &QMovie::frameChanged, this, [this] { update(); });
}

void GifView::setGifNamed(const QString &name) { setGifFile(Images::pathOf(name)); }

void GifView::setGifFile(const QString &path)
{
    if (const FramesFile::Animation *frames = decodedFrames(path))
        return playFrames(*frames);
    const bool running = isAnimating();
    stopAnimating();
    m_animation = {};
    m_movie.setFileName(path);
    m_movie.jumpToFrame(0);
    if (running)
        startAnimating();
    update();
}

void GifView::setAnimationImages(const QList<QImage> &frames, double cycleSeconds)
{
    FramesFile::Animation animation;
    animation.frames = frames;
    // Three frames over one second get 333 ms each. The floor of 1 ms matters because
    // scheduleNextFrame takes 0 as no delay and would show the frame for 100 ms.
    const int intervalMs = frames.isEmpty() ? 0 : qMax(1, int(cycleSeconds * 1000 / frames.size()));
    animation.delaysMs = QList<int>(frames.size(), intervalMs);
    playFrames(std::move(animation));
}

void GifView::playFrames(FramesFile::Animation animation)
{
    const bool running = isAnimating();
    stopAnimating();
    m_movie.setFileName(QString());
    m_animation = std::move(animation);
    // An index left over from a longer list could be out of range for at() in currentImage.
    m_frameIndex = 0;
    if (running)
        startAnimating();
    update();
}

bool GifView::isAnimating() const { return m_frameTimer->isActive(); }

void GifView::startAnimating()
{
    m_loopsPlayed = 0;
    // QMovie reports 0 frames when the format cannot tell, so only a count of exactly 1 is taken
    // for a still picture.
    if (playsFrames() || (m_movie.isValid() && m_movie.frameCount() != 1))
        scheduleNextFrame();
}

void GifView::stopAnimating() { m_frameTimer->stop(); }

void GifView::scheduleNextFrame()
{
    // A GIF frame without a delay shows for a tenth of a second, as browsers do.
    const int delay = playsFrames() ? m_animation.delaysMs.value(m_frameIndex) : m_movie.nextFrameDelay();
    m_frameTimer->setInterval(delay > 0 ? delay : 100);
    m_frameTimer->start();
}

void GifView::showNextFrame()
{
    // At the end: again from the first frame while the loops last (-1: for ever).
    const int loopCount = playsFrames() ? m_animation.loopCount : m_movie.loopCount();
    if (playsFrames()) {
        if (m_frameIndex + 1 < m_animation.frames.size()) {
            ++m_frameIndex;
        } else {
            // The count is of repeats after the first pass: with a loopCount of 2 the end is
            // reached with 1, 2 and then 3, and 3 > 2 stops after three passes, leaving the last
            // frame shown.
            if (loopCount != -1 && ++m_loopsPlayed > loopCount)
                return;
            m_frameIndex = 0;
        }
        update();
        return scheduleNextFrame();
    }
    // No update() is needed on this path, as the movie's frameChanged signal asks for the redraw.
    if (!m_movie.jumpToNextFrame()) {
        if (loopCount != -1 && ++m_loopsPlayed > loopCount)
            return;
        if (!m_movie.jumpToFrame(0))
            return;
    }
    scheduleNextFrame();
}

QSizeF GifView::sizeThatFits(const QSizeF &) const { return QSizeF(currentImage().size()); }

QImage GifView::currentImage() const
{
    return playsFrames() ? m_animation.frames.at(m_frameIndex) : m_movie.currentImage();
}

void GifView::draw(QPainter &painter)
{
    const QImage frame = currentImage();
    if (!frame.isNull())
        painter.drawImage(bounds(), frame);
}
