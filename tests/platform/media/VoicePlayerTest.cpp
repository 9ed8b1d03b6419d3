#include "platform/media/AmrDecoding.h"
#include "platform/media/VoiceOutput.h"
#include "platform/media/VoicePlayer.h"
#include "tests/platform/media/AmrTone.h"
#include "tests/platform/media/PlaybackStandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <optional>

using testing_support::waitUntil;

namespace {

double loudness(const QByteArray &pcm, int fromSample)
{
    const auto *samples = reinterpret_cast<const short *>(pcm.constData());
    const int count = int(pcm.size() / 2);
    double sum = 0;
    for (int i = fromSample; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / (count - fromSample));
}

struct Ending {
    std::optional<VoicePlayer::End> end;
    QString error;
};

class Voice : public ::testing::Test {
protected:
    void SetUp() override { VoicePlayer::shared().setOutput(&output); }
    void TearDown() override
    {
        VoicePlayer::shared().stop();
        VoicePlayer::shared().setOutput(nullptr);
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        QFile out(folder.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }
    VoicePlayer::Completion into(Ending &ending)
    {
        return [&ending](VoicePlayer::End end, const QString &error) {
            ending.end = end;
            ending.error = error;
        };
    }

    QTemporaryDir folder;
    RecordingVoice output;
    QObject screen;
};

}  // namespace

TEST_F(Voice, AToneEncodedByTheEncoderPlaysAsFiftyFramesAtItsLoudness)
{
    Ending ending;
    VoicePlayer::shared().play(file("tone.amr", amr_tone::encoded()), &screen, into(ending));
    EXPECT_TRUE(VoicePlayer::shared().isPlaying());
    EXPECT_TRUE(output.played.isEmpty()) << "decoded on the main thread";
    ASSERT_TRUE(waitUntil([&] { return output.played.size() == 1; }));
    const QByteArray pcm = output.played.first();
    EXPECT_EQ(pcm.size(), 50 * AmrDecoding::samplesPerFrame * 2);
    // The codec takes a few frames to settle.
    EXPECT_NEAR(loudness(pcm, 10 * AmrDecoding::samplesPerFrame), amr_tone::amplitude / std::sqrt(2.0),
                0.2 * amr_tone::amplitude / std::sqrt(2.0));
    EXPECT_FALSE(ending.end) << "play does not wait for the end";
    output.finish();
    EXPECT_EQ(ending.end, VoicePlayer::End::Played);
    EXPECT_FALSE(VoicePlayer::shared().isPlaying());
}

TEST_F(Voice, ASecondVoiceStopsTheFirstWhichSaysItWasStopped)
{
    const QString tone = file("tone.amr", amr_tone::encoded());
    Ending first, second;
    VoicePlayer::shared().play(tone, &screen, into(first));
    ASSERT_TRUE(waitUntil([&] { return output.playing(); }));
    VoicePlayer::shared().play(tone, &screen, into(second));
    EXPECT_EQ(first.end, VoicePlayer::End::Stopped);
    EXPECT_EQ(output.stops, 1);
    ASSERT_TRUE(waitUntil([&] { return output.played.size() == 2; }));
    EXPECT_FALSE(second.end);
    VoicePlayer::shared().stop();
    EXPECT_EQ(second.end, VoicePlayer::End::Stopped);
    EXPECT_FALSE(output.playing());
}

TEST_F(Voice, ACutFilePlaysItsWholeFramesAndBadOrMissingFilesFail)
{
    const QByteArray tone = amr_tone::encoded();
    // 6 header bytes and frames of 32 bytes: ten frames and half of the eleventh.
    Ending cut;
    VoicePlayer::shared().play(file("cut.amr", tone.left(6 + 10 * 32 + 16)), &screen, into(cut));
    ASSERT_TRUE(waitUntil([&] { return output.played.size() == 1; }));
    EXPECT_EQ(output.played.first().size(), 10 * AmrDecoding::samplesPerFrame * 2);
    output.finish();
    EXPECT_EQ(cut.end, VoicePlayer::End::Played);

    for (const QString &path : {file("plain.amr", "RIFF....WAVEfmt " + tone.mid(6)), folder.filePath("none.amr")}) {
        Ending bad;
        VoicePlayer::shared().play(path, &screen, into(bad));
        EXPECT_FALSE(bad.end) << "not before play has returned";
        ASSERT_TRUE(waitUntil([&] { return bad.end.has_value(); }));
        EXPECT_EQ(bad.end, VoicePlayer::End::Failed);
        EXPECT_FALSE(bad.error.isEmpty());
    }
    EXPECT_EQ(output.played.size(), 1);
}

TEST_F(Voice, AFileOfMoreThanTenMinutesOfFramesFailsWithoutReachingTheOutput)
{
    // Frames of one byte: the "no data" kind, the cheapest way to make a long file.
    const auto silence = [](qsizetype frames) { return QByteArray("#!AMR\n") + QByteArray(frames, char(15 << 3)); };
    struct Case {
        const char *name;
        qsizetype frames;
        bool plays;
    };
    const Case cases[] = {
        {"ten minutes", AmrDecoding::maxFrames, true},
        {"one frame more", AmrDecoding::maxFrames + 1, false},
        {"four megabytes", 4 * 1024 * 1024, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        output.played.clear();
        Ending ending;
        VoicePlayer::shared().play(file("long.amr", silence(c.frames)), &screen, into(ending));
        ASSERT_TRUE(waitUntil([&] { return ending.end.has_value() || output.playing(); }, 20000));
        if (c.plays) {
            ASSERT_EQ(output.played.size(), 1);
            EXPECT_EQ(output.played.first().size(), c.frames * AmrDecoding::samplesPerFrame * 2);
            VoicePlayer::shared().stop();
        } else {
            EXPECT_EQ(ending.end, VoicePlayer::End::Failed);
            EXPECT_TRUE(ending.error.contains("ten minutes")) << ending.error.toStdString();
            EXPECT_TRUE(output.played.isEmpty());
        }
    }
}

TEST_F(Voice, AVoiceStoppedWhileItDecodesNeverSounds)
{
    Ending stopped, later;
    VoicePlayer::shared().play(file("tone.amr", amr_tone::encoded()), &screen, into(stopped));
    VoicePlayer::shared().stop();
    EXPECT_EQ(stopped.end, VoicePlayer::End::Stopped);
    // A later voice sounds once its own decoding is done, which comes after the first's.
    VoicePlayer::shared().play(file("cut.amr", amr_tone::encoded().left(6 + 5 * 32)), &screen, into(later));
    ASSERT_TRUE(waitUntil([&] { return output.playing(); }));
    ASSERT_EQ(output.played.size(), 1);
    EXPECT_EQ(output.played.first().size(), 5 * AmrDecoding::samplesPerFrame * 2);
    EXPECT_EQ(output.stops, 0);
    output.finish();
    EXPECT_EQ(later.end, VoicePlayer::End::Played);
}

TEST_F(Voice, TheEndIsNotToldToAScreenThatHasGone)
{
    bool told = false;
    {
        QObject leaving;
        VoicePlayer::shared().play(file("tone.amr", amr_tone::encoded()), &leaving,
                                   [&](VoicePlayer::End, const QString &) { told = true; });
    }
    ASSERT_TRUE(waitUntil([&] { return output.playing(); }));
    output.finish();
    EXPECT_FALSE(told);
    EXPECT_FALSE(VoicePlayer::shared().isPlaying());
}

// How long the card takes is a figure of scripts/bench (bench_sound_card).
TEST(VoiceOnTheSoundCard, EndsOrFailsWithoutACard)
{
    QTemporaryDir folder;
    QFile out(folder.filePath("tone.amr"));
    out.open(QIODevice::WriteOnly);
    out.write(amr_tone::encoded());
    out.close();
    QObject screen;
    std::optional<VoicePlayer::End> end;
    VoicePlayer::shared().play(out.fileName(), &screen, [&](VoicePlayer::End e, const QString &) { end = e; });
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }));
    if (QMediaDevices::audioOutputs().isEmpty())
        EXPECT_EQ(end, VoicePlayer::End::Failed);
}
