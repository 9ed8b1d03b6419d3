#pragma once
#include "platform/views/View.h"

#include <QMovie>

// An animated GIF drawn into the view's bounds (scaled to fill). Set it by
// the app's picture name (":/images/<name>.gif") or a file path; a missing
// or broken file shows nothing.
class GifView : public View {
    Q_OBJECT
public:
    explicit GifView(const QRectF &frame = {}, QWidget *parent = nullptr);

    void setGifNamed(const QString &name);
    void setGifFile(const QString &path);
    bool isValid() const { return m_movie.isValid(); }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_movie.state() == QMovie::Running; }
    int frameCount() const { return m_movie.frameCount(); }
    int currentFrame() const { return m_movie.currentFrameNumber(); }

protected:
    void draw(QPainter &painter) override;

private:
    QMovie m_movie;
};
