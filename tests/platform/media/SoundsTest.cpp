#include "platform/media/SoundOutput.h"
#include "platform/media/Sounds.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <optional>

using testing_support::spin;
using testing_support::waitUntil;

namespace {

// Plays nothing; keeps what was asked and ends each sound when told.
class RecordingOutput : public SoundOutput {
public:
    void play(const QUrl &file, Finished finished) override
    {
        played << file;
        pending << std::move(finished);
    }
    void vibrate() override { ++vibrations; }

    QList<QUrl> played;
    QList<Finished> pending;
    int vibrations = 0;
};

class ShortSounds : public ::testing::Test {
protected:
    void SetUp() override { Sounds::setOutput(&output); }
    void TearDown() override { Sounds::setOutput(nullptr); }

    RecordingOutput output;
};

}  // namespace

TEST_F(ShortSounds, TheCashAndNewMessageSoundsAreTheAppsOwnAndEndWithTheirCompletion)
{
    QObject screen;
    QStringList ended;
    for (const char *name : {Sounds::cashReceived, Sounds::newMessage}) {
        ASSERT_TRUE(QFile::exists(QStringLiteral(":/sounds/%1.wav").arg(name))) << name;
        Sounds::play(QString::fromLatin1(name), &screen,
                     [&ended, name](const QString &error) { ended << QString::fromLatin1(name) + ":" + error; });
    }
    Sounds::vibrate();
    ASSERT_EQ(output.played, (QList<QUrl>{QUrl("qrc:/sounds/cashReceived.wav"), QUrl("qrc:/sounds/newMessage.wav")}));
    EXPECT_EQ(output.vibrations, 1);
    EXPECT_TRUE(ended.isEmpty()) << "play does not wait";
    output.pending.at(1)({});
    output.pending.at(0)({});
    EXPECT_EQ(ended, (QStringList{"newMessage:", "cashReceived:"}));
}

TEST_F(ShortSounds, AMissingSoundPlaysNothingAndAGoneContextHearsNothing)
{
    QObject screen;
    std::optional<QString> error;
    Sounds::play(QStringLiteral("noSuchSound"), &screen, [&](const QString &e) { error = e; });
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_FALSE(error->isEmpty());
    EXPECT_TRUE(output.played.isEmpty());

    bool heard = false;
    {
        QObject leaving;
        Sounds::play(QString::fromLatin1(Sounds::newMessage), &leaving, [&](const QString &) { heard = true; });
    }
    ASSERT_EQ(output.pending.size(), 1);
    output.pending.first()({});
    EXPECT_FALSE(heard);
}

// How long the card takes is a figure of scripts/bench (bench_sound_card).
TEST(SystemSounds, TheSoundCardEndsTheSoundOrGivesAnErrorWhenThereIsNone)
{
    QObject screen;
    std::optional<QString> error;
    Sounds::play(QString::fromLatin1(Sounds::newMessage), &screen, [&](const QString &e) { error = e; });
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    if (QMediaDevices::audioOutputs().isEmpty())
        EXPECT_FALSE(error->isEmpty());
}
