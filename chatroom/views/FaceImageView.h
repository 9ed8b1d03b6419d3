#pragma once
#include "platform/views/ImageView.h"

// A sender's round avatar in a chat bubble, carrying who it shows for a
// room owner's tap (the mute-or-ban dialog).
class FaceImageView : public ImageView {
    Q_OBJECT
public:
    explicit FaceImageView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Called by the sender's nickname, as the name beside it reads.
    QString accessibilityLabel() const override { return nickNameStr; }

    QString userMemberID;
    QString nickNameStr;
    QString faceUrlStr;
    QString userAccount;
};
