#pragma once
#include "chatroom/GradeBadges.h"
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

// A run of text placed in a row, with the parts drawn in the highlight colour.
struct RowText {
    QRectF frame;
    QString text;
    QList<std::pair<qsizetype, qsizetype>> highlights;  // (start, length) in UTF-16 units
};

// The name label of a chat bubble and the grade badge beside it.
struct NameLabelLayout {
    RowText label;
    bool alignRight = false;
    QRectF badge;
    GradeBadge badgeContent;
};

// The sender's avatar: what a tap on it hands to the mute dialog, and its picture.
struct RowAvatar {
    QRectF frame;
    QString userMemberID, nickNameStr, faceUrlStr, userAccount;
    QString pictureUrl;  // empty: the placeholder picture alone
    QString placeholder = QStringLiteral("img_touxiang_moren");
};

// One finished row of the message list, laid out once when its message
// arrives: the frames and texts that its row view is built from, and its
// send state. Frames of parts are inside the row; `frame` places the row.
struct RoomRow {
    enum class Kind { Text, SystemBubble, BetCard, Gif, Warning, Brief, BetsNotice, DrawResult, Welcome };

    quint64 serial = 0;  // given by the list: the row's identity while it is kept
    Kind kind = Kind::Brief;
    bool own = false;
    QString messageTime;  // text and bet-card rows only
    QRectF frame;

    // Chat bubbles (text, system sender, bet card, GIF).
    QRectF bubble;
    QString bubbleImage;
    std::optional<RowAvatar> avatar;
    std::optional<NameLabelLayout> name;
    QRectF content;        // the text container, the card or the GIF view
    RowText text;          // the text label inside the container
    AttributedString shownText;  // that label's text as it was measured and is drawn
    std::shared_ptr<const TextLayout> shownLayout;  // its layout from the measuring, when kept
    QList<RowText> card;   // the bet card's issue, rule and amount labels
    QRectF cardIcon;
    QString gifName;
    QRectF failButton;     // own text bubbles: the resend button

    // Notices: a grey box centred in the row, its lines and (welcomes) a badge.
    QRectF box;
    QList<RowText> lines;
    QRectF badge;
    GradeBadge badgeContent;

    // The send state of an own text row.
    bool isSendMessFail = false;
    bool isStartActivityIndicator = false;

    qreal height() const { return frame.height(); }
};
