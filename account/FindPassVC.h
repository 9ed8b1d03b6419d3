#pragma once
#include "Common/FatherViewController.h"

#include <QString>
#include <functional>

// The password-recovery screen, pushed from the sign-in pop-up. After a
// successful reset it runs its block with the user name whose password it
// reset.
// SEAM(password recovery): the recovery form itself comes with the account
// screens; until then the screen is empty with its back button.
class FindPassVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    void setUser1(std::function<void(const QString &userName)> block) { m_user1 = std::move(block); }
    const std::function<void(const QString &userName)> &user1() const { return m_user1; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    std::function<void(const QString &userName)> m_user1;
};
