/*
 * Builds a label, puts it in `parent` and returns it, so the caller can change its text later.
 */
#include "wallet/WalletLabel.h"

#include "platform/views/Font.h"
#include "platform/views/Label.h"

Label *addWalletLabel(View *parent, const QRectF &frame, qreal fontSize, const QColor &colour, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(colour);
    label->setText(text);
    parent->addSubview(label);
    return label;
}
