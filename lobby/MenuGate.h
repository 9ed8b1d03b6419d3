#pragma once
#include "wallet/WithdrawalGate.h"

class AFHttpRequestManager;
class QObject;

// The home screen menus' copy of the withdrawal gate: its facts asked
// through the API client, and the withdraw item behind it.
namespace MenuGate {

// The bank-card flag, then the withdrawal-password flag, into `facts`,
// which belongs to `context`.
void askCardAndPasswordFlags(AFHttpRequestManager *http, QObject *context, WithdrawalGate::Facts &facts);
// The phone state into `facts`.
void askPhoneState(AFHttpRequestManager *http, QObject *context, WithdrawalGate::Facts &facts);

// Runs the gate: a refusal shows its pop-up and gives false; otherwise the
// withdrawal form is pushed and it gives true.
bool withdraw(const WithdrawalGate::Facts &facts);

}  // namespace MenuGate
