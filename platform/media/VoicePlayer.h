#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class VoiceOutput;

// Plays voice messages (".amr" files), one at a time. Main thread.
class VoicePlayer {
public:
    enum class End { Played, Stopped, Failed };
    using Completion = std::function<void(End end, const QString &error)>;

    static VoicePlayer &shared();

    // Starts the file and returns at once; it is read and decoded on a
    // worker, then sounds. A voice already playing is stopped first. A file
    // that is not AMR-NB, or lasts more than AmrDecoding::maxFrames frames,
    // fails unplayed. `completion` runs on the main thread when it ends,
    // unless `context` has gone.
    void play(const QString &path, QObject *context, Completion completion);
    void stop();
    bool isPlaying() const { return m_playing; }
    // Replaces the output (not owned; tests record the sound); null puts
    // the sound card back.
    void setOutput(VoiceOutput *output) { m_replaced = output; }

private:
    VoicePlayer() = default;
    VoiceOutput &output();
    void end(End how, const QString &error);

    VoiceOutput *m_replaced = nullptr;
    bool m_playing = false;
    bool m_sounding = false;  // the output has the decoded voice
    quint64 m_serial = 0;
    QPointer<QObject> m_context;
    Completion m_completion;
};
