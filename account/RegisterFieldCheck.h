#pragma once
#include <QString>
#include <optional>

// The checks of the registration panels' fields, by the field's tag:
// 100 user name, 101 password, 102 password again, 104 nickname.
namespace RegisterFieldCheck {

struct Fields {
    QString account;
    QString password;
    QString password2;
    QString nickname;
};

struct Outcome {
    QString message;  // empty: the field passes and the message line is hidden
    enum class Flag { Pass, Fail, Unchanged } flag = Flag::Pass;
};

// What leaving the field with `tag` shows; none for fields without a check.
std::optional<Outcome> check(int tag, const Fields &fields);

}  // namespace RegisterFieldCheck
