#pragma once
#include "wallet/CaptionedCardCell.h"

// A receiving bank account in the list of an offline channel: the bank,
// its branch, the holder and the account number.
class XianBankCell : public CaptionedCardCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "bankcell"
    static constexpr qreal rowHeight = 120;

    explicit XianBankCell(QWidget *parent = nullptr);

    Label *bankLab;
    Label *bankinfo;
    Label *userLab;
    Label *kahaoLab;
};
