#pragma once
#include <QJsonValue>
#include <QString>

// The content of one share, read from the top level of a share-content
// reply: the picture's address (empty: the app icon is shared), the text,
// the link and the title.
class ShareResouseModel {
public:
    ShareResouseModel() = default;
    explicit ShareResouseModel(const QJsonValue &reply);

    QString imgurl;
    QString intro;
    QString shareurl;
    QString title;
};
