#pragma once
#include "wallet/TransferRecordCell.h"

// A reported wallet transfer: the wallet, the operator's receiving holder
// and account, the member's name and account, amount and time.
class WeiRecordCell : public TransferRecordCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "weiCELL"
    static constexpr qreal rowHeight = 182;
    // The heading before a record names its wallet.
    static const QString walletHeading;

    explicit WeiRecordCell(QWidget *parent = nullptr);

    Label *TypeLab;
    Label *shouAcc;
    Label *shouUser;
    Label *cunAcc;
    Label *cunUser;
    Label *cunJine;
    Label *cunTime;
};
