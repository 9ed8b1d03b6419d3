/*
 * Shows the first refusal as a pop-up and returns at once; the step's screen opens later, from the
 * pop-up's block.
 */
#include "wallet/WithdrawalGateRefusal.h"

#include "Common/AppHooks.h"
#include "platform/views/NavigationController.h"
#include "ui/CustomAlertView.h"
#include "wallet/bankVC.h"

#include <QPointer>

namespace WithdrawalGate {

namespace {

void openStepScreen(Step step, NavigationController *navigation)
{
    const AppHooks &hooks = AppHooks::installed();
    switch (step) {
    case Step::Phone:
        // A hook that is not installed leaves the OK without a screen to open.
        if (hooks.openPhoneBinding)
            hooks.openPhoneBinding();
        return;
    case Step::Password:
        if (hooks.openWithdrawalPassword)
            hooks.openWithdrawalPassword();
        return;
    case Step::Card:
        if (navigation)
            navigation->pushViewController(new bankVC, true);
        return;
    }
}

}  // namespace

bool refuse(const Facts &facts, Copy copy, NavigationController *navigation, Step lastStep)
{
    const std::optional<Refusal> refusal = check(facts, copy, lastStep);
    if (!refusal)
        return false;
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    // The alert is shared, so the style is set on each refusal, even when empty, rather than left
    // from an earlier use.
    alert->butType = refusal->butType;
    // The block keeps its own copy of the step and a guarded pointer, which turns null if the
    // controller is destroyed first.
    alert->alertViewWithTitle(QStringLiteral("提示"), refusal->text,
                              [step = refusal->step, navigation = QPointer<NavigationController>(navigation)](
                                  const QString &) { openStepScreen(step, navigation); });
    return true;
}

}  // namespace WithdrawalGate
