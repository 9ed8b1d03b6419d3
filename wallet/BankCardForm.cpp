/*
 * Holds the bank list and checks the bank-card form's input, reporting the first failure as a text
 * to show; an empty result means that all checks passed.
 */
#include "wallet/BankCardForm.h"

#include <QRegularExpression>

namespace BankCardForm {

const QStringList &bankNames()
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList names{
        QStringLiteral("中国农业银行"), QStringLiteral("中国建设银行"), QStringLiteral("中国工商银行"),
        QStringLiteral("中国银行"),     QStringLiteral("交通银行"),     QStringLiteral("中国邮政储蓄银行"),
        QStringLiteral("招商银行"),     QStringLiteral("兴业银行"),     QStringLiteral("中信银行"),
        QStringLiteral("中国光大银行"), QStringLiteral("上海浦东发展银行"), QStringLiteral("中国民生银行"),
        QStringLiteral("深圳发展银行"), QStringLiteral("民生银行"),     QStringLiteral("广东发展银行"),
        QStringLiteral("华夏银行"),
    };
    return names;
}

QString refusal(bool holderFixed, const QString &holder, const QString &cardNumber, const QString &address)
{
    // Whole texts only: a line break after the digits is no card number.
    static const QRegularExpression chineseName(
        QRegularExpression::anchoredPattern(QStringLiteral("[\\x{4e00}-\\x{9fa5}]{2,4}")));
    // Sixteen to nineteen digits with nothing between them: 15 digits fail, and so does a number
    // grouped with spaces. Without the Unicode option \d matches only 0 to 9, so full-width digits
    // fail too.
    static const QRegularExpression cardDigits(QRegularExpression::anchoredPattern(QStringLiteral("\\d{16,19}")));
    if (!holderFixed && !chineseName.match(holder).hasMatch())
        return QStringLiteral("户名为2~4个中文字符");
    if (!cardDigits.match(cardNumber).hasMatch())
        return QStringLiteral("银行卡号要求16~19位");
    if (address.isEmpty())
        return QStringLiteral("请出入开户地址");
    return {};
}

}  // namespace BankCardForm
