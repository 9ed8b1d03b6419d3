/*
 * Builds a transfer record's heading and six captioned lines. The add calls run in the header's
 * declaration order, not the order written here, so moving a field there moves its call.
 */
#include "wallet/WeiRecordCell.h"

#include "platform/views/Label.h"

const QString WeiRecordCell::reuseIdentifier = QStringLiteral("weiCELL");
const QString WeiRecordCell::walletHeading = QStringLiteral("转账");

WeiRecordCell::WeiRecordCell(QWidget *parent)
    : TransferRecordCell(reuseIdentifier, parent),
      TypeLab(addHeading()),
      shouAcc(addLine(QStringLiteral("收款户名："))),
      shouUser(addLine(QStringLiteral("收款账号："))),
      cunAcc(addLine(QStringLiteral("转账户名："))),
      cunUser(addLine(QStringLiteral("转账账号："))),
      cunJine(addLine(QStringLiteral("转账金额："))),
      cunTime(addLine(QStringLiteral("转账时间：")))
{
    TypeLab->setText(walletHeading);
}
