#pragma once
#include "platform/chatkit/MessageCell.h"

// The service chat's message row: agents always show the default agent
// avatar, and the member's own messages show their sending state.
class HDBaseMessageCell : public MessageCell {
    Q_OBJECT
public:
    static constexpr char agentAvatar[] = "img_touxiang_moren_kefu";
    static constexpr char memberAvatar[] = "img_touxiang_moren_vip";

    using MessageCell::MessageCell;

    void setModel(const MessageModelPtr &model) override;
};
