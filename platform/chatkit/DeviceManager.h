#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The chat's use of the device: voice playback, the new-message sound and
// vibration, the proximity sensor and where voice is heard. Main thread.
class DeviceManager {
public:
    // An empty error: the voice played to its end.
    using PlayCompletion = std::function<void(const QString &error)>;

    static DeviceManager &shared();

    // Plays the voice file at `path`, stopping any other; `completion` runs
    // when it ends or is stopped, unless `context` has gone.
    void asyncPlayingWithPath(const QString &path, QObject *context, PlayCompletion completion);
    void stopPlaying();
    bool isPlaying() const;

    void playNewMessageSound();
    void playVibration();

    void enableProximitySensor();
    void disableProximitySensor();
    bool isProximitySensorEnabled() const;
    bool isCloseToUser() const;
    // Voice to the earpiece (playing and recording) or to the speaker, and the session on.
    void useEarpiece(bool earpiece);
};
