/*
 * Gives the chat one place for voice playback, sounds, the proximity sensor and the audio route,
 * passing calls on to the media classes. The state it holds itself is the delegate pointer;
 * playing and sensor states are read from those classes at each call.
 */
#include "platform/chatkit/DeviceManager.h"

#include "platform/media/AudioRoute.h"
#include "platform/media/ProximitySensor.h"
#include "platform/media/Sounds.h"
#include "platform/media/VoicePlayer.h"

DeviceManager::DeviceManager()
{
    // The delegate is read when the sensor reports, so it can be set, swapped or cleared without
    // registering the handler again; with none set the report is dropped.
    ProximitySensor::setStateHandler([this](bool near) {
        if (m_delegate)
            m_delegate->proximitySensorChanged(near);
    });
}

DeviceManager &DeviceManager::shared()
{
    static DeviceManager manager;
    return manager;
}

void DeviceManager::asyncPlayingWithPath(const QString &path, QObject *context, PlayCompletion completion)
{
    // The End value is dropped, so the caller learns the outcome from the error text alone.
    VoicePlayer::shared().play(path, context, [completion = std::move(completion)](VoicePlayer::End, const QString &error) {
        if (completion)
            completion(error);
    });
}

void DeviceManager::stopPlaying() { VoicePlayer::shared().stop(); }

bool DeviceManager::isPlaying() const { return VoicePlayer::shared().isPlaying(); }

void DeviceManager::playNewMessageSound() { Sounds::play(QString::fromLatin1(Sounds::newMessage), nullptr); }

void DeviceManager::playVibration() { Sounds::vibrate(); }

void DeviceManager::enableProximitySensor() { ProximitySensor::setMonitoringEnabled(true); }

void DeviceManager::disableProximitySensor() { ProximitySensor::setMonitoringEnabled(false); }

bool DeviceManager::isProximitySensorEnabled() const { return ProximitySensor::isMonitoringEnabled(); }

bool DeviceManager::isCloseToUser() const { return ProximitySensor::isNear(); }

void DeviceManager::useEarpiece(bool earpiece)
{
    AudioRoute::setRoute(earpiece ? AudioRoute::Route::Earpiece : AudioRoute::Route::Speaker);
    AudioRoute::setActive(true);
}
