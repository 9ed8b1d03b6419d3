#pragma once
#include <QJsonValue>
#include <QString>

// One muted member of the muted-members list.
struct JinYanModel {
    // From one element of the list reply; anything but an object gives an empty model.
    static JinYanModel initWithUrlModel(const QJsonValue &element);

    QString memberid;
    QString user;      // the account name
    QString nickName;
    QString faceImg;   // the avatar's address on the image server
};
