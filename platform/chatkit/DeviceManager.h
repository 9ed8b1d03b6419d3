#pragma once
#include <QObject>
#include <QString>
#include <functional>

// What the device manager tells the screen that uses it.
class DeviceManagerDelegate {
public:
    virtual ~DeviceManagerDelegate() = default;
    // While the sensor is on: something came near the device or went.
    virtual void proximitySensorChanged(bool isCloseToUser) = 0;
};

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

    // Not owned; the screen clears it when it goes.
    void setDelegate(DeviceManagerDelegate *delegate) { m_delegate = delegate; }
    DeviceManagerDelegate *delegate() const { return m_delegate; }

    void enableProximitySensor();
    void disableProximitySensor();
    bool isProximitySensorEnabled() const;
    bool isCloseToUser() const;
    // Voice to the earpiece (playing and recording) or to the speaker, and the session on.
    void useEarpiece(bool earpiece);

private:
    DeviceManager();

    DeviceManagerDelegate *m_delegate = nullptr;
};
