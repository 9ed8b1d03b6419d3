#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

// The fields of a receiving account named as the server's keys; "id" fills ID.
#define ACCOUNT_MODEL_FIELDS(X) \
    X(row_number) X(ctype) X(bankname) X(bankcardid) X(accountholder) X(createdate) X(comment) X(status) \
    X(serverid) X(bankaddress) X(qrcode)

// One of the operator's receiving accounts of an offline channel: a bank
// account (bank, branch, holder, number) or a wallet account (number,
// holder and the paths of its payment QR pictures, joined by "|").
class Accountmodel {
public:
    Accountmodel() = default;

    // From one object of a list reply; anything but an object gives an empty record.
    static Accountmodel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

    // The QR pictures' paths, empty parts left out.
    QStringList qrcodePaths() const;

private:
    QString m_ID;
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
