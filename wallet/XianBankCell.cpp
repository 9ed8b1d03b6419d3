/*
 * Builds the four labels; their add calls run in the header's field order, whatever order is
 * written here.
 */
#include "wallet/XianBankCell.h"

const QString XianBankCell::reuseIdentifier = QStringLiteral("bankcell");

XianBankCell::XianBankCell(QWidget *parent)
    : CaptionedCardCell(reuseIdentifier, parent),
      bankLab(addHeading()),
      bankinfo(addLine(QStringLiteral("开户网点："))),
      userLab(addLine(QStringLiteral("收款户名："))),
      kahaoLab(addLine(QStringLiteral("收款账号：")))
{
}
