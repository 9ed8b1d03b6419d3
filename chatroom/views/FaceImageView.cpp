/*
 * Sets up an avatar view that crops its picture to fill and takes taps.
 */
#include "chatroom/views/FaceImageView.h"

FaceImageView::FaceImageView(const QRectF &frame, QWidget *parent) : ImageView(frame, parent)
{
    setCornerRadius(frame.width() / 2);
    setClipsToBounds(true);
    setContentMode(ContentMode::AspectFill);
    setUserInteractionEnabled(true);
}
