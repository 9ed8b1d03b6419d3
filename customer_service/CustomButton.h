#pragma once
#include "platform/views/Button.h"

// A button whose image and title sit in rectangles of their own; an unset
// (empty) rectangle leaves that part where a standard button puts it.
class CustomButton : public Button {
    Q_OBJECT
public:
    using Button::Button;

    QRectF titleRect() const { return m_titleRect; }
    void setTitleRect(const QRectF &rect);
    QRectF imageRect() const { return m_imageRect; }
    void setImageRect(const QRectF &rect);

    // The title's rectangle when set, else the standard placement; the same for the image.
    QRectF titleRectForContentRect(const QRectF &contentRect) const;
    QRectF imageRectForContentRect(const QRectF &contentRect) const;

protected:
    QRectF placeTitle(const QRectF &contentRect) const override { return titleRectForContentRect(contentRect); }
    QRectF placeImage(const QRectF &contentRect) const override { return imageRectForContentRect(contentRect); }

private:
    QRectF m_titleRect;
    QRectF m_imageRect;
};
