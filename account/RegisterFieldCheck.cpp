/*
 * Checks one registration field at a time, chosen by its tag, against the current text of the
 * whole form. The first rule that fails decides the message, so the order of the tests matters.
 */
#include "account/RegisterFieldCheck.h"

#include "account/FieldPatterns.h"

namespace RegisterFieldCheck {
namespace {

using FieldPatterns::sixToTwelveLettersOrDigits;

bool holdsChinese(const QString &text)
{
    // One character inside the range is enough: "ab李" counts as holding Chinese.
    for (const QChar c : text)
        if (c.unicode() > 0x4E00 && c.unicode() < 0x9FFF)
            return true;
    return false;
}

const QString sameAsPassword = QStringLiteral("账号与密码不能相同");

}  // namespace

std::optional<Outcome> check(int tag, const Fields &fields)
{
    using Flag = Outcome::Flag;
    switch (tag) {
    case 100:
        if (!sixToTwelveLettersOrDigits(fields.account))
            return Outcome{QStringLiteral("账号需要6~12位字母或数字"), Flag::Fail};
        // Compared only after the format test, so a malformed name that equals the password gets
        // the format message.
        if (fields.account == fields.password)
            return Outcome{sameAsPassword, Flag::Unchanged};
        return Outcome{};
    case 101:
        if (!sixToTwelveLettersOrDigits(fields.password))
            return Outcome{QStringLiteral("密码需要6~12位字母或数字"), Flag::Fail};
        if (fields.password == fields.account)
            return Outcome{sameAsPassword, Flag::Unchanged};
        return Outcome{};
    case 102:
        // Only equality is tested: two empty passwords match here, since the format is left to tag
        // 101.
        if (fields.password2 != fields.password)
            return Outcome{QStringLiteral("密码不一致"), Flag::Fail};
        return Outcome{};
    case 104:
        if (fields.nickname.isEmpty() || !holdsChinese(fields.nickname))
            return Outcome{QStringLiteral("昵称需要中文"), Flag::Fail};
        if (fields.nickname.size() > 6)
            return Outcome{QStringLiteral("昵称不超过6位"), Flag::Fail};
        return Outcome{};
    // No result differs from a passing Outcome, whose empty message hides the line.
    default:
        return std::nullopt;
    }
}

}  // namespace RegisterFieldCheck
