#pragma once
#include <QObject>
#include <QString>
#include <functional>

class SoundOutput;

// The app's short sounds (":/sounds/<name>.wav") and the vibration. Main thread.
namespace Sounds {

// An empty error: the sound played to its end.
using Completion = std::function<void(const QString &error)>;

// The coin of an opened red packet, and a new service message.
inline constexpr char cashReceived[] = "cashReceived";
inline constexpr char newMessage[] = "newMessage";

// Starts the sound `name` without waiting. `completion` runs when it ends, or
// soon with an error (a sound the app lacks plays nothing); not at all
// once `context` has gone.
void play(const QString &name, QObject *context, Completion completion = {});
void vibrate();
// Replaces the output (not owned; tests record what is asked); null puts
// the sound card back.
void setOutput(SoundOutput *output);

}  // namespace Sounds
