#pragma once
#include <QString>
#include <QStringList>

// The rules of the bank-card form.
namespace BankCardForm {

// The banks of the picker, in its order.
const QStringList &bankNames();

// The checks of a bind or change, in order: the holder's name (tested only
// while it is typed, not while it is fixed), the card number and the
// address. The text of the first that fails, or an empty text.
QString refusal(bool holderFixed, const QString &holder, const QString &cardNumber, const QString &address);

}  // namespace BankCardForm
