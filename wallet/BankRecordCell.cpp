/*
 * Builds the card for a bank transfer by adding a heading and nine captioned lines, keeping the
 * label for each value. Members are initialised in the order the header declares them, whatever
 * the order here, so moving a declaration moves its line on the card.
 */
#include "wallet/BankRecordCell.h"

#include "platform/views/Label.h"

const QString BankRecordCell::reuseIdentifier = QStringLiteral("bankCELL");

BankRecordCell::BankRecordCell(QWidget *parent)
    : TransferRecordCell(reuseIdentifier, parent),
      cunWayLab(addHeading()),
      shouBank(addLine(QStringLiteral("收款银行："))),
      shouUser(addLine(QStringLiteral("收款户名："))),
      shouBankAdd(addLine(QStringLiteral("开户网点："))),
      shoubankUser(addLine(QStringLiteral("收款账号："))),
      cunUser(addLine(QStringLiteral("存款人："))),
      cunAcc(addLine(QStringLiteral("存款账号："))),
      cunFangshi(addLine(QStringLiteral("存款方式："))),
      cunJine(addLine(QStringLiteral("存款金额："))),
      cunTime(addLine(QStringLiteral("存款时间：")))
{
    cunWayLab->setText(QStringLiteral("银行转账"));
}
