/*
 * Shows a text-only progress HUD over a view and hides it after kHintMs; it takes no touches, and
 * hiding removes it from the view.
 */
#include "platform/chatkit/ChatHint.h"

#include "platform/core/Dispatch.h"
#include "platform/views/ProgressHud.h"

namespace {

constexpr int kHintMs = 1500;

}  // namespace

void ChatHint::show(View *view, const QString &text)
{
    auto *hud = new ProgressHud(view);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(text);
    hud->setUserInteractionEnabled(false);
    hud->setRemovesFromSuperviewOnHide(true);
    hud->show(true);
    dispatch::mainAfter(kHintMs, hud, [hud] { hud->hide(true); });
}
