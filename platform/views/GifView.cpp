#include "platform/views/GifView.h"

#include "platform/views/Images.h"

#include <QPainter>

GifView::GifView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
    connect(&m_movie, &QMovie::frameChanged, this, [this] { update(); });
}

void GifView::setGifNamed(const QString &name) { setGifFile(Images::pathOf(name)); }

void GifView::setGifFile(const QString &path)
{
    const bool running = isAnimating();
    m_movie.stop();
    m_movie.setFileName(path);
    m_movie.jumpToFrame(0);
    if (running)
        m_movie.start();
    update();
}

void GifView::startAnimating()
{
    if (m_movie.isValid())
        m_movie.start();
}

void GifView::stopAnimating() { m_movie.stop(); }

void GifView::draw(QPainter &painter)
{
    const QImage frame = m_movie.currentImage();
    if (!frame.isNull())
        painter.drawImage(bounds(), frame);
}
