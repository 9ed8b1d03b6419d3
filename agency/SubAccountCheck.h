#pragma once
#include <QString>
#include <optional>

// The checks of the agent centre's sub-account form, in their order; the
// first that fails names its text and how it is shown.
namespace SubAccountCheck {

struct Refusal {
    enum class Shown { Toast, Alert };  // Common::showNoNetWorkView or Common::showAlert
    QString text;
    Shown shown = Shown::Toast;
    bool operator==(const Refusal &) const = default;
};

std::optional<Refusal> firstRefusal(const QString &account, const QString &password, const QString &password2);

}  // namespace SubAccountCheck
