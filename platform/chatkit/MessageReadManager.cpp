/*
 * Keeps at most one voice message playing by holding its model and flipping the flags on it;
 * playing the sound itself is left to the caller.
 */
#include "platform/chatkit/MessageReadManager.h"

MessageReadManager &MessageReadManager::shared()
{
    static MessageReadManager manager;
    return manager;
}

bool MessageReadManager::prepareMessageAudioModel(const MessageModelPtr &model, const ViewUpdate &updateViews)
{
    if (!model || model->bodyType != CustomerServiceMessage::Voice)
        return false;
    // Compared before stopping, because stopMessageAudioModel clears m_playing and a second tap on
    // the same voice would then start it again.
    const bool again = m_playing == model;
    const MessageModelPtr previous = stopMessageAudioModel();
    if (!again) {
        m_playing = model;
        model->isMediaPlaying = true;
    }
    if (updateViews)
        updateViews(previous, m_playing);
    return !again;
}

MessageModelPtr MessageReadManager::stopMessageAudioModel()
{
    MessageModelPtr stopped = std::move(m_playing);
    m_playing.reset();
    if (stopped) {
        stopped->isMediaPlaying = false;
        stopped->isMediaPlayed = true;
    }
    return stopped;
}
