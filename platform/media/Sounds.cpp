/*
 * Plays named sounds from the app's resources and passes vibrations on, through one output for all
 * callers. play() wraps the completion in a check that its context still lives, and both the
 * output and the path for an unknown name end in that wrapper.
 */
#include "platform/media/Sounds.h"

#include "platform/core/Dispatch.h"
#include "platform/media/MediaPlaybackModule.h"

#include <QFile>
#include <QPointer>

namespace {

SoundOutput *replacedOutput = nullptr;

SoundOutput &output()
{
    if (replacedOutput)
        return *replacedOutput;
    // Made at the first need and then kept. While a replacement is set, this line is not reached.
    static const std::unique_ptr<SoundOutput> system = MediaPlaybackModule::playback().createSoundOutput();
    return *system;
}

}  // namespace

namespace Sounds {

void play(const QString &name, QObject *context, Completion completion)
{
    const QString file = QStringLiteral(":/sounds/%1.wav").arg(name);
    auto finished = [context = QPointer<QObject>(context), completion = std::move(completion),
                     name](const QString &error) {
        if (!error.isEmpty())
            qWarning("the sound %s was not played: %s", qPrintable(name), qPrintable(error));
        if (context && completion)
            completion(error);
    };
    if (!QFile::exists(file)) {
        dispatch::mainAsync([finished] { finished(QStringLiteral("the app has no such sound")); });
        return;
    }
    // QFile takes ":/sounds/newMessage.wav", but a URL needs the scheme:
    // "qrc:/sounds/newMessage.wav".
    output().play(QUrl(QStringLiteral("qrc") + file), finished);
}

void vibrate() { output().vibrate(); }

void setOutput(SoundOutput *output) { replacedOutput = output; }

}  // namespace Sounds
