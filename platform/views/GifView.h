#pragma once
#include "platform/views/FramesFile.h"
#include "platform/views/View.h"

#include <QImage>
#include <QList>
#include <QMovie>

class DispatchTimer;

// An animated picture drawn into the view's bounds (scaled to fill): a GIF,
// set by the app's picture name (":/images/<name>.gif") or a file path, or
// a list of frames played in turn. One of the app's own GIFs plays the frames
// the build decoded from it (":/images/<name>.frames"), shared by every view
// that shows it; any other goes through the GIF decoder. A missing or broken
// file shows nothing.
// Setting one source replaces the other and keeps the view playing or not.
// Frames change on the timer queue's timeline, so a held clock stops them.
class GifView : public View {
    Q_OBJECT
public:
    explicit GifView(const QRectF &frame = {}, QWidget *parent = nullptr);

    void setGifNamed(const QString &name);
    void setGifFile(const QString &path);
    // Plays `frames` in order, the whole list once every `cycleSeconds`.
    void setAnimationImages(const QList<QImage> &frames, double cycleSeconds);
    bool isValid() const { return playsFrames() || m_movie.isValid(); }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    int frameCount() const { return playsFrames() ? int(m_animation.frames.size()) : m_movie.frameCount(); }
    int currentFrame() const { return playsFrames() ? m_frameIndex : m_movie.currentFrameNumber(); }

    // The size of the picture's frames.
    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void draw(QPainter &painter) override;

private:
    bool playsFrames() const { return !m_animation.frames.isEmpty(); }
    void playFrames(FramesFile::Animation animation);
    QImage currentImage() const;
    void showNextFrame();
    void scheduleNextFrame();

    QMovie m_movie;
    FramesFile::Animation m_animation;  // of the frames played in place of a movie
    int m_frameIndex = 0;               // of those frames
    int m_loopsPlayed = 0;
    DispatchTimer *m_frameTimer;
};
