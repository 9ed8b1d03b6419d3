/*
 * Builds the number line, then the holder line; the header's declaration order decides this.
 */
#include "wallet/XianWeiCell.h"

const QString XianWeiCell::reuseIdentifier = QStringLiteral("weicell");

XianWeiCell::XianWeiCell(QWidget *parent)
    : CaptionedCardCell(reuseIdentifier, parent),
      kahaoLab(addLine(QStringLiteral("收款账号："))),
      userLab(addLine(QStringLiteral("收款户名：")))
{
}
