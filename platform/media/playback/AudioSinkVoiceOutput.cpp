/*
 * Plays one block of samples through an audio sink that reads from m_buffer. start() drops what
 * was playing and builds a new sink, whose state changes lead to finish() and its report. stop()
 * clears the callback first and so reports nothing. Both disconnect from the sink before stopping
 * it, so that their own stop is not taken for another ending.
 */
#include "platform/media/playback/AudioSinkVoiceOutput.h"

#include "platform/media/AmrDecoding.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

AudioSinkVoiceOutput::AudioSinkVoiceOutput() = default;

AudioSinkVoiceOutput::~AudioSinkVoiceOutput() { stop(); }

void AudioSinkVoiceOutput::start(const QByteArray &pcm, Finished finished)
{
    stop();
    m_finished = std::move(finished);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        QTimer::singleShot(0, this, [this] { finish(QStringLiteral("there is no sound output")); });
        return;
    }
    QAudioFormat format;
    format.setSampleRate(AmrDecoding::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The sink goes idle once it has used up the buffer, which is the normal end.
        if (state == QAudio::IdleState)
            finish({});
        else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
            finish(QStringLiteral("the sound output failed"));
    });
    // A QBuffer takes new data only while closed, which the stop() above has seen to.
    m_buffer.setData(pcm);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink->start(&m_buffer);
}

void AudioSinkVoiceOutput::stop()
{
    m_finished = {};
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
}

void AudioSinkVoiceOutput::finish(const QString &error)
{
    // Emptied before the call, so the callback may start the next voice from within.
    const Finished finished = std::exchange(m_finished, {});
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        // Not from inside its own signal.
        m_sink.release()->deleteLater();
    }
    m_buffer.close();
    if (finished)
        finished(error);
}
