#pragma once
#include <QJsonObject>
#include <QString>

// One message of the customer-service chat, as the client stores and hands it on.
struct CustomerServiceMessage {
    enum class Direction { Send = 0, Receive = 1 };
    enum class Status { Pending = 0, Delivering = 1, Succeed = 2, Failed = 3 };
    // Body kinds: 1 text, 2 image, 3 video, 4 location, 5 voice, 6 file.
    enum BodyKind { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, File = 6 };
    // Of an attachment or a thumbnail.
    enum DownloadStatus { Downloading = 0, Downloaded = 1, DownloadFailed = 2, DownloadPending = 3 };

    struct Body {
        int kind = Text;
        QString text;         // the text; a media file's name for the other kinds
        QString remotePath;   // media: where the file is fetched from
        QString displayName;  // media: the file's name
        double latitude = 0;
        double longitude = 0;
        QString address;
        int duration = 0;     // voice and video, seconds
        qint64 fileLength = 0;
        // Media: the file on this device (a name the client gave it) and its state.
        QString localPath;
        int downloadStatus = DownloadPending;
        // Images and videos: a small picture, fetched apart.
        QString thumbnailRemotePath;
        QString thumbnailLocalPath;
        int thumbnailDownloadStatus = DownloadPending;
    };

    QString messageId;
    QString conversationId;  // the other side's user name
    QString from;            // user names
    QString to;
    Direction direction = Direction::Receive;
    qint64 timestamp = 0;    // ms since 1970
    Status status = Status::Succeed;
    bool isRead = false;       // received: the member has seen it
    bool isReadAcked = false;  // sent: the desk has shown it to an agent
    Body body;
    QJsonObject ext;         // a JSON object; empty when the message carried none or no object
    QString action;          // a command message's action; empty for chat messages
};
