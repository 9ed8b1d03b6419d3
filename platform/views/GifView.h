#pragma once
#include "platform/views/View.h"

#include <QImage>
#include <QList>
#include <QMovie>

class DispatchTimer;

// An animated picture drawn into the view's bounds (scaled to fill): a GIF,
// set by the app's picture name (":/images/<name>.gif") or a file path, or
// a list of frames played in turn. A missing or broken file shows nothing.
// Setting one source replaces the other and keeps the view playing or not.
// Frames change on the timer queue's timeline, so a held clock stops them.
class GifView : public View {
    Q_OBJECT
public:
    explicit GifView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Finds and loads the GIF decoder, and no other picture plug-in, as the
    // first GIF view would, so that a thread that calls it early spares that
    // view the wait. Any thread.
    static void prepareDecoder();

    void setGifNamed(const QString &name);
    void setGifFile(const QString &path);
    // Plays `frames` in order, the whole list once every `cycleSeconds`.
    void setAnimationImages(const QList<QImage> &frames, double cycleSeconds);
    bool isValid() const { return !m_frames.isEmpty() || m_movie.isValid(); }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    int frameCount() const { return m_frames.isEmpty() ? m_movie.frameCount() : int(m_frames.size()); }
    int currentFrame() const { return m_frames.isEmpty() ? m_movie.currentFrameNumber() : m_frameIndex; }

    // The size of the picture's frames.
    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void draw(QPainter &painter) override;

private:
    QImage currentImage() const;
    void showNextFrame();
    void scheduleNextFrame();

    QMovie m_movie;
    QList<QImage> m_frames;
    int m_frameIndex = 0;
    int m_frameIntervalMs = 0;  // of the list of frames
    int m_loopsPlayed = 0;      // of the GIF
    DispatchTimer *m_frameTimer;
};
