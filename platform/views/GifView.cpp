#include "platform/views/GifView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Images.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

GifView::GifView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), m_frameTimer(new DispatchTimer(0, false, [this] { showNextFrame(); }, this))
{
    setUserInteractionEnabled(false);
    // The movie is never started: the view steps it along the timeline.
    connect(&m_movie, &QMovie::frameChanged, this, [this] { update(); });
}

void GifView::prepareDecoder()
{
    // Asking about a GIF header makes Qt load its GIF plugin; guessing the
    // format instead would load every other picture plug-in too.
    QByteArray header("GIF89a");
    QBuffer device(&header);
    QImageReader reader(&device, "gif");
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
}

void GifView::setGifNamed(const QString &name) { setGifFile(Images::pathOf(name)); }

void GifView::setGifFile(const QString &path)
{
    const bool running = isAnimating();
    stopAnimating();
    m_frames.clear();
    m_movie.setFileName(path);
    m_movie.jumpToFrame(0);
    if (running)
        startAnimating();
    update();
}

void GifView::setAnimationImages(const QList<QImage> &frames, double cycleSeconds)
{
    const bool running = isAnimating();
    stopAnimating();
    m_movie.setFileName(QString());
    m_frames = frames;
    m_frameIndex = 0;
    if (!frames.isEmpty())
        m_frameIntervalMs = qMax(1, int(cycleSeconds * 1000 / frames.size()));
    if (running)
        startAnimating();
    update();
}

bool GifView::isAnimating() const { return m_frameTimer->isActive(); }

void GifView::startAnimating()
{
    m_loopsPlayed = 0;
    if (!m_frames.isEmpty() || (m_movie.isValid() && m_movie.frameCount() != 1))
        scheduleNextFrame();
}

void GifView::stopAnimating() { m_frameTimer->stop(); }

void GifView::scheduleNextFrame()
{
    // A GIF frame without a delay shows for a tenth of a second, as browsers do.
    const int delay = m_frames.isEmpty() ? m_movie.nextFrameDelay() : m_frameIntervalMs;
    m_frameTimer->setInterval(delay > 0 ? delay : 100);
    m_frameTimer->start();
}

void GifView::showNextFrame()
{
    if (!m_frames.isEmpty()) {
        m_frameIndex = (m_frameIndex + 1) % int(m_frames.size());
        update();
        return scheduleNextFrame();
    }
    if (!m_movie.jumpToNextFrame()) {
        // The end: again from the first frame while the GIF's loops last (-1: for ever).
        if (m_movie.loopCount() != -1 && ++m_loopsPlayed > m_movie.loopCount())
            return;
        if (!m_movie.jumpToFrame(0))
            return;
    }
    scheduleNextFrame();
}

QSizeF GifView::sizeThatFits(const QSizeF &) const { return QSizeF(currentImage().size()); }

QImage GifView::currentImage() const
{
    return m_frames.isEmpty() ? m_movie.currentImage() : m_frames.at(m_frameIndex);
}

void GifView::draw(QPainter &painter)
{
    const QImage frame = currentImage();
    if (!frame.isNull())
        painter.drawImage(bounds(), frame);
}
