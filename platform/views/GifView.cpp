#include "platform/views/GifView.h"

#include "platform/views/Images.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

GifView::GifView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
    connect(&m_movie, &QMovie::frameChanged, this, [this] { update(); });
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        m_frameIndex = (m_frameIndex + 1) % int(m_frames.size());
        update();
    });
}

void GifView::prepareDecoder()
{
    // Asking about a GIF header makes Qt load its GIF plugin.
    QByteArray header("GIF89a");
    QBuffer device(&header);
    QImageReader(&device, "gif").canRead();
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
        m_frameTimer.setInterval(qMax(1, int(cycleSeconds * 1000 / frames.size())));
    if (running)
        startAnimating();
    update();
}

void GifView::startAnimating()
{
    if (!m_frames.isEmpty())
        m_frameTimer.start();
    else if (m_movie.isValid())
        m_movie.start();
}

void GifView::stopAnimating()
{
    m_frameTimer.stop();
    m_movie.stop();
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
