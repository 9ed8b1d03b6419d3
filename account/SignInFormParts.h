#pragma once
#include <QImage>
#include <QRectF>
#include <QString>

class Button;
class ImageView;
class Label;
class TextField;

// Pieces the log-in and registration forms are built from.
namespace SignInFormParts {

// "img_dlzc_denglu_di" with the cap insets top 60, left 30, bottom 30, right
// 30: its corners keep their size at any size of the form.
QImage formBackgroundImage();
// The form's background, stretched over the whole form.
ImageView *background();
// Fills the background for the form's size (each time the form draws).
void fillBackground(ImageView *background, const QRectF &bounds);
// The form's blue title at the top.
Label *title(qreal width, const QString &text);
// The close cross at the top right.
Button *closeButton(qreal width);
// A field with a grey frame and a placeholder.
TextField *field(const QRectF &frame, const QString &placeholder, bool secure = false);
// A small blue text button.
Button *textButton(const QRectF &frame, const QString &title);

}  // namespace SignInFormParts
