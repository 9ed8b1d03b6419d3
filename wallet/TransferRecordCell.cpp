/*
 * Gives a captioned card its picture and a review status at the top right; setStatus sets text and
 * colour together, so a reused cell keeps nothing of the previous status.
 */
#include "wallet/TransferRecordCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

const QColor transferReviewColour = Color::rgb(137, 137, 137);

}  // namespace

TransferRecordCell::TransferRecordCell(const QString &reuseIdentifier, QWidget *parent)
    : CaptionedCardCell(reuseIdentifier, parent),
      diImag(setCardImage(QStringLiteral("img_genggaitouxiang_di"), 50)),
      statusLab(new Label)
{
    statusLab->setFont(Font::system(14));
    statusLab->setTextAlignment(Qt::AlignRight);
    addSubview(statusLab);
}

void TransferRecordCell::setStatus(const QString &status)
{
    // Text that is not a number converts to 0 and is shown as still under review. Here 1 means
    // passed, unlike in TixianCell, where "1" is still under review.
    switch (status.toInt()) {
    case 1:
        statusLab->setText(QStringLiteral("审核成功"));
        statusLab->setTextColor(Color::rgb(255, 99, 94));
        break;
    case 2:
        statusLab->setText(QStringLiteral("审核失败"));
        statusLab->setTextColor(Color::rgb(72, 208, 41));
        break;
    default:
        statusLab->setText(QStringLiteral("正在审核"));
        statusLab->setTextColor(transferReviewColour);
        break;
    }
}

void TransferRecordCell::layoutSubviews()
{
    CaptionedCardCell::layoutSubviews();
    // In a 320-wide cell the label runs from x 200 to 296, leaving 24 at the right.
    statusLab->setFrame(QRectF(bounds().width() - 120, 12, 96, 24));
}
