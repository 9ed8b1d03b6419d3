#pragma once
#include "wallet/CaptionedCardCell.h"

// A receiving wallet account in the list of an offline channel: its number
// and holder.
class XianWeiCell : public CaptionedCardCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "weicell"
    static constexpr qreal rowHeight = 90;

    explicit XianWeiCell(QWidget *parent = nullptr);

    Label *kahaoLab;
    Label *userLab;
};
