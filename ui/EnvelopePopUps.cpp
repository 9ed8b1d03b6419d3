/*
 * Fills two app hooks with calls on the shared pop-up object, which is fetched when a hook runs,
 * not when it is installed.
 */
#include "ui/EnvelopePopUps.h"

#include "Common/AppHooks.h"
#include "ui/CustomAlertView.h"

void installEnvelopePopUps()
{
    AppHooks &hooks = AppHooks::installed();
    hooks.alert = [](const QString &title, const QString &text, AppHooks::Action ok) {
        CustomAlertView::OkBlock block;
        // Without an action the block stays empty.
        if (ok)
            block = [ok = std::move(ok)](const QString &) { ok(); };
        CustomAlertView::sharedAlert()->alertViewWithTitle(title, text, std::move(block));
    };
    hooks.droppedNotice = [] { CustomAlertView::sharedAlert()->droppedNotice(); };
}
