#pragma once
#include "platform/media/MoviePlayback.h"
#include "platform/media/VoiceOutput.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <utility>

// Starts nothing: keeps the path and reports when told.
class StandInPlayback : public MoviePlayback {
public:
    explicit StandInPlayback(QStringList *started) : m_started(started) {}
    QWidget *videoWidget() override { return &m_widget; }
    void start(const QString &path, Loaded loaded) override
    {
        *m_started << path;
        loaded({});
    }
    void stop() override {}

private:
    QStringList *m_started;
    QWidget m_widget;
};

// Keeps the voice it is given; it plays until finish() or stop().
class RecordingVoice : public VoiceOutput {
public:
    void start(const QByteArray &pcm, Finished finished) override
    {
        played << pcm;
        m_finished = std::move(finished);
    }
    void stop() override
    {
        ++stops;
        m_finished = {};
    }
    void finish() { std::exchange(m_finished, {})({}); }
    bool playing() const { return bool(m_finished); }

    QList<QByteArray> played;
    int stops = 0;

private:
    Finished m_finished;
};
