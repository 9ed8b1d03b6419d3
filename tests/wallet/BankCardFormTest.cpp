/*
 * Checks the bank card form's rules as a plain function, without a screen or server. Each row
 * passes a holder, a number and an address and expects the text of the first rule broken, or an
 * empty text if all hold.
 */
#include "wallet/BankCardForm.h"

#include <gtest/gtest.h>

TEST(BankCardFormTest, TheChecksRefuseInOrderWithTheTextOfTheFirstFailure)
{
    const QString card16 = QStringLiteral("6222020200112233");
    const QString address = QStringLiteral("上海市");
    // The rows with a trailing line break matter because a pattern ending in $ can match just
    // before a final newline and let it through. The last two rows break several rules at once to
    // pin the order: name, number, address. With the holder fixed the name is skipped, so the
    // number's text comes first.
    const struct {
        const char *name;
        bool holderFixed;
        QString holder;
        QString number;
        QString address;
        const char *refusal;
    } cases[] = {
        {"one character", false, "张", card16, address, "户名为2~4个中文字符"},
        {"two characters", false, "张三", card16, address, ""},
        {"four characters", false, "欧阳小明", card16, address, ""},
        {"five characters", false, "欧阳小明明", card16, address, "户名为2~4个中文字符"},
        {"a Latin letter", false, "张a", card16, address, "户名为2~4个中文字符"},
        {"empty name", false, "", card16, address, "户名为2~4个中文字符"},
        {"a line break after the name", false, "张三\n", card16, address, "户名为2~4个中文字符"},
        {"a fixed name is not tested", true, "Zhang San", card16, address, ""},
        {"15 digits", false, "张三", "622202020011223", address, "银行卡号要求16~19位"},
        {"16 digits", false, "张三", card16, address, ""},
        {"19 digits", false, "张三", "6222020200112233445", address, ""},
        {"20 digits", false, "张三", "62220202001122334455", address, "银行卡号要求16~19位"},
        {"a space in the number", false, "张三", "6222 020200112233", address, "银行卡号要求16~19位"},
        {"a line break after the number", false, "张三", card16 + "\n", address, "银行卡号要求16~19位"},
        {"no address", false, "张三", card16, "", "请出入开户地址"},
        {"the name before the number", false, "张", "1", "", "户名为2~4个中文字符"},
        {"the number before the address", true, "张三", "1", "", "银行卡号要求16~19位"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BankCardForm::refusal(c.holderFixed, c.holder, c.number, c.address), QString::fromUtf8(c.refusal));
    }
}
