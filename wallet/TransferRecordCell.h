#pragma once
#include "wallet/CaptionedCardCell.h"

class ImageView;

// What the two cells of the offline-transfer records share: the card's
// picture, the review status, the amount and the time.
class TransferRecordCell : public CaptionedCardCell {
    Q_OBJECT
public:
    ImageView *diImag;
    Label *statusLab;

    // The status by the integer value of `status`: 1 "审核成功", 2 "审核失败", else "正在审核".
    void setStatus(const QString &status);

protected:
    explicit TransferRecordCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void layoutSubviews() override;
};
