/*
 * Forwards a tap on a registration panel's service button to KeFuEntry, with the registration
 * policy and the screen's own navigation controller.
 */
#include "account/RegisterCustomerService.h"

#include "customer_service/KeFuEntry.h"
#include "platform/views/Button.h"
#include "platform/views/ViewController.h"

namespace RegisterCustomerService {

void lianxikefu(ViewController *screen, Button *kefubutton)
{
    KeFuEntry::open(KeFuEntry::Policy::registration(), {screen->navigationController(), screen, kefubutton, nullptr, {}});
}

}  // namespace RegisterCustomerService
