/*
 * Runs a table of field tags and typed values through RegisterFieldCheck::check and compares the
 * message and the flag it returns, with no screen involved.
 */
#include "account/RegisterFieldCheck.h"

#include <gtest/gtest.h>

TEST(RegisterFieldCheck, EachFieldByItsRules)
{
    using Flag = RegisterFieldCheck::Outcome::Flag;
    // The tag picks the rule: 100 account, 101 password, 102 confirmation, 104 nickname. U+212A
    // and U+017F fold to k and s when case is ignored, and both words are six characters long, so
    // only the character itself can be refused. A trailing newline must fail too. Equal account
    // and password give a message but leave the flag Unchanged. One Chinese character is enough
    // for a nickname; six characters pass and seven fail.
    const struct {
        int tag;
        RegisterFieldCheck::Fields fields;
        const char *message;  // "" passes
        Flag flag;
    } cases[] = {
        {100, {"abcde", "", "", ""}, "账号需要6~12位字母或数字", Flag::Fail},
        {100, {"abcdef", "", "", ""}, "", Flag::Pass},
        {100, {"ABCdef123456", "", "", ""}, "", Flag::Pass},
        {100, {"abcdef1234567", "", "", ""}, "账号需要6~12位字母或数字", Flag::Fail},
        {100, {"abc_def", "", "", ""}, "账号需要6~12位字母或数字", Flag::Fail},
        {100, {"abcdef\n", "", "", ""}, "账号需要6~12位字母或数字", Flag::Fail},
        {100, {"\u212Aelvin", "", "", ""}, "账号需要6~12位字母或数字", Flag::Fail},
        {101, {"", "\u017Fecret", "", ""}, "密码需要6~12位字母或数字", Flag::Fail},
        {100, {"abcdef", "abcdef", "", ""}, "账号与密码不能相同", Flag::Unchanged},
        {101, {"", "12345", "", ""}, "密码需要6~12位字母或数字", Flag::Fail},
        {101, {"abcdef", "abcdef", "", ""}, "账号与密码不能相同", Flag::Unchanged},
        {101, {"abcdef", "123456", "", ""}, "", Flag::Pass},
        {102, {"", "123456", "12345", ""}, "密码不一致", Flag::Fail},
        {102, {"", "123456", "123456", ""}, "", Flag::Pass},
        {104, {"", "", "", ""}, "昵称需要中文", Flag::Fail},
        {104, {"", "", "", "abc"}, "昵称需要中文", Flag::Fail},
        {104, {"", "", "", "一二三四五六七"}, "昵称不超过6位", Flag::Fail},
        {104, {"", "", "", "ab中"}, "", Flag::Pass},
        {104, {"", "", "", "一二三四五六"}, "", Flag::Pass},
    };
    for (const auto &c : cases) {
        const auto outcome = RegisterFieldCheck::check(c.tag, c.fields);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.tag).arg(c.fields.account, c.fields.nickname).toStdString());
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome->flag, c.flag);
    }
    // A tag without a rule gives no outcome at all, even with every field filled, which differs
    // from a pass.
    EXPECT_FALSE(RegisterFieldCheck::check(103, {"x", "y", "z", "w"}));
}
