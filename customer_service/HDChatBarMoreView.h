#pragma once
#include "platform/chatkit/ChatBarMoreView.h"

// The service chat's more panel: one item, a picture from the album.
class HDChatBarMoreView : public ChatBarMoreView {
    Q_OBJECT
public:
    static constexpr int photoButtonTag = 1000;

    void setupSubviewsForType(int type) override;

protected:
    // The scroll view fills the panel; the page control takes its bottom 20 points.
    void layoutSubviews() override;
};
