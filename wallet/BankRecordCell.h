#pragma once
#include "wallet/TransferRecordCell.h"

// A reported bank transfer: the operator's receiving bank, holder, branch
// and account, the depositor's name and account, the method, amount and time.
class BankRecordCell : public TransferRecordCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "bankCELL"
    static constexpr qreal rowHeight = 246;

    explicit BankRecordCell(QWidget *parent = nullptr);

    Label *cunWayLab;
    Label *shouBank;
    Label *shouUser;
    Label *shouBankAdd;
    Label *shoubankUser;
    Label *cunUser;
    Label *cunAcc;
    Label *cunFangshi;
    Label *cunJine;
    Label *cunTime;
};
