#pragma once
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One advert of the lobby's banner list, as the server's advert request
// gives it and as the lobby archives it.
class ADModel {
public:
    // Every field is the text form of the item's value (empty when the key
    // is missing), except img_url, which is taken as it is (null when missing).
    static ADModel initWithDictionary(const QJsonObject &item);
    static ADModel initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    // "name-->>" and the picture path.
    QString description() const;

    QString adID;
    QString img_url;
    QString toptype;
    QString add_time;
    QString link_url;
    QString sort_id;
    QString sort_index;
    QString descrip;
};
