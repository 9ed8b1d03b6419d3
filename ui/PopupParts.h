#pragma once
#include "platform/views/Button.h"
#include "platform/views/Label.h"

#include <QColor>
#include <QRectF>
#include <QString>

// Pieces the pop-ups are built from.
namespace PopupParts {

struct ButtonPictures {
    QString normal;
    QString highlighted;
};

// The grey of the pop-ups' texts.
QColor textGrey();
// A button drawn by its background pictures, without a title.
Button *pictureButton(const QRectF &frame, const ButtonPictures &pictures);
// A text of any number of lines in the system font of `fontSize` points.
Label *textLabel(const QRectF &frame, qreal fontSize, const QColor &color);
// A centred heading in the system font of 18 points.
Label *headingLabel(const QRectF &frame, const QString &text);
// True on the first press of a button, which then takes no more touches.
bool takeFirstPress(Button *button);

}  // namespace PopupParts
