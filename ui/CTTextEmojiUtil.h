#pragma once
#include <QMap>
#include <QString>

// The emoji map of the app's resources: emoji names with their brackets
// ("[name]") to the names of their pictures. One per process, read once;
// empty when the resource is missing or unreadable.
class CTTextEmojiUtil {
public:
    static CTTextEmojiUtil *shareInstance();

    const QMap<QString, QString> &emojis() const { return m_emojis; }

private:
    CTTextEmojiUtil();

    QMap<QString, QString> m_emojis;
};
