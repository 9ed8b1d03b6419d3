#pragma once
#include <QGraphicsEffect>
#include <QImage>
#include <QTransform>

// Draws a view and its subviews faded and turned or scaled: the view's
// alpha and its transform without the translation (about its centre, in
// the view's coordinates). Installed by View while either differs from none.
class ViewEffect : public QGraphicsEffect {
public:
    explicit ViewEffect(QWidget *source);

    void setOpacity(qreal opacity);
    void setTransform(const QTransform &transform);

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    QWidget *m_source;
    qreal m_opacity = 1;
    QTransform m_transform;
    // The source as last drawn, kept for the next draw while its size holds:
    // a fade draws every frame.
    QImage m_drawn;
};
