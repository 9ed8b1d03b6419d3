/*
 * Keeps a rectangle for the image and one for the title, and repaints when either is set. A
 * rectangle without width or height falls back to Button's placement, called by its qualified name
 * because the virtual one leads back here.
 */
#include "customer_service/CustomButton.h"

void CustomButton::setTitleRect(const QRectF &rect)
{
    m_titleRect = rect;
    update();
}

void CustomButton::setImageRect(const QRectF &rect)
{
    m_imageRect = rect;
    update();
}

QRectF CustomButton::titleRectForContentRect(const QRectF &contentRect) const
{
    return m_titleRect.isEmpty() ? Button::placeTitle(contentRect) : m_titleRect;
}

QRectF CustomButton::imageRectForContentRect(const QRectF &contentRect) const
{
    return m_imageRect.isEmpty() ? Button::placeImage(contentRect) : m_imageRect;
}
