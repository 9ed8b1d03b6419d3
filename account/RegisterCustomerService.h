#pragma once

class Button;
class ViewController;

// The customer-service entry of the registration panels' service button.
namespace RegisterCustomerService {

// Opens the service chat from `screen` (presented, or pushed on its
// navigation controller); the button takes no taps meanwhile.
void lianxikefu(ViewController *screen, Button *kefubutton);

}  // namespace RegisterCustomerService
