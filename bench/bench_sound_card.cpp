// The sound card as the app meets it: how long a system sound and a voice of
// one second take from play() to their end (or to the error without a card),
// and how long play() itself takes. Prints lines that begin "sound card:".
#include "bench/BenchSupport.h"
#include "platform/media/Sounds.h"
#include "platform/media/VoicePlayer.h"
#include "tests/platform/media/AmrTone.h"

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Runs `play`, which calls its argument at the end; prints how long the call and the end took.
bool measure(const char *what, const std::function<void(std::function<void(bool failed)>)> &play)
{
    std::optional<bool> failed;
    QElapsedTimer timer;
    timer.start();
    play([&failed](bool f) { failed = f; });
    const double callMs = timer.nsecsElapsed() / 1e6;
    while (!failed && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!failed)
        return false;
    std::printf("sound card: %s: play() %.1f ms, %s after %.0f ms\n", what, callMs, *failed ? "failed" : "ended",
                timer.nsecsElapsed() / 1e6);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Application<QApplication> app(argc, argv);
    std::printf("sound card: %s\n", QMediaDevices::audioOutputs().isEmpty() ? "none (each fails)" : "present");
    QObject screen;
    const bool sound = measure("the new-message sound (a third of a second)", [&](auto ended) {
        Sounds::play(QString::fromLatin1(Sounds::newMessage), &screen, [ended](const QString &error) { ended(!error.isEmpty()); });
    });
    QTemporaryDir folder;
    QFile voice(folder.filePath(QStringLiteral("tone.amr")));
    if (!voice.open(QIODevice::WriteOnly) || voice.write(amr_tone::encoded()) < 0)
        return 1;
    voice.close();
    const bool played = measure("a voice of one second", [&](auto ended) {
        VoicePlayer::shared().play(voice.fileName(), &screen,
                                   [ended](VoicePlayer::End end, const QString &) { ended(end == VoicePlayer::End::Failed); });
    });
    if (!sound || !played) {
        std::fprintf(stderr, "sound card: a sound did not end within 10 s\n");
        return 1;
    }
    return 0;
}
