/*
 * Holds the state of one voice at a time: the sink, the buffer it reads from and the callback
 * still owed.
 */
#pragma once
#include "platform/media/VoiceOutput.h"

#include <QBuffer>
#include <QObject>
#include <memory>

class QAudioSink;

// The sound card through a Qt audio sink. Main thread.
class AudioSinkVoiceOutput : public QObject, public VoiceOutput {
    Q_OBJECT
public:
    AudioSinkVoiceOutput();
    ~AudioSinkVoiceOutput() override;

    void start(const QByteArray &pcm, Finished finished) override;
    void stop() override;

private:
    // Ends the voice and reports, whereas stop() ends it without a report.
    void finish(const QString &error);

    // Outlives m_buffer in member order, so the destructor releases it first through stop().
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    Finished m_finished;
};
