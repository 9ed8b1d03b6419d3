#pragma once
#include "platform/chatkit/ChatMessageModel.h"

#include <functional>

// Which voice message plays: one at a time. Main thread.
class MessageReadManager {
public:
    // Told the message that stopped (or none) and the one that starts (or none).
    using ViewUpdate = std::function<void(const MessageModelPtr &previous, const MessageModelPtr &current)>;

    static MessageReadManager &shared();

    // Makes `model` the playing voice and answers true, stopping the one
    // that played; the playing one itself stops instead and the answer is
    // false. Anything but a voice message is refused.
    bool prepareMessageAudioModel(const MessageModelPtr &model, const ViewUpdate &updateViews);
    // Ends the playing voice (marking it played) and returns it, or none.
    MessageModelPtr stopMessageAudioModel();
    const MessageModelPtr &playingModel() const { return m_playing; }

private:
    MessageModelPtr m_playing;
};
