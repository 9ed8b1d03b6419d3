#pragma once
#include "platform/views/View.h"

#include <QImage>
#include <QUrl>

// A picture drawn into the view's bounds by its content mode. Like any image
// view it takes no touches unless user interaction is switched on.
class ImageView : public View {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(const QRectF &frame = {}, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // The app's picture of that name (Images::named); a missing one clears the view.
    void setImageNamed(const QString &name);
    // Shows `placeholder`, then the picture at `url` once ImageCache has it,
    // read small enough for the view (for the screen while the view has no
    // size yet; whole in the Center mode). A failed download keeps the
    // placeholder; a later setImage or setImageUrl wins over a download still
    // under way.
    void setImageUrl(const QUrl &url, const QImage &placeholder = {});
    QUrl imageUrl() const { return m_url; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    QSizeF sizeThatFits(const QSizeF &size) const override;
    QAccessible::Role accessibilityRole() const override { return QAccessible::Graphic; }
    QString accessibilityLabel() const override;

protected:
    void draw(QPainter &painter) override;

private:
    // The pixels a picture from an address is read at.
    QSize pixelsShown() const;

    QImage m_image;
    QUrl m_url;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};
