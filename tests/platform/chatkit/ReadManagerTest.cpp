/*
 * Checks which voice message counts as playing, how the device switches sensor and sound route,
 * and how message times are written. Voice rows go through the shared MessageReadManager, which
 * sets flags on the models and tells the caller about the previous and the current row. Manager,
 * device and clock are shared by the process, so the tests stop, switch back or reset what they
 * changed.
 */
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageReadManager.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/core/Clock.h"
#include "platform/media/AudioRoute.h"
#include "platform/media/ProximitySensor.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <gtest/gtest.h>

using namespace chatkit_fixtures;

namespace {

class ReadManagerTest : public ::testing::Test {
protected:
    // The manager outlives the case, so a voice left playing would become the previous row of the
    // next test.
    void TearDown() override { MessageReadManager::shared().stopMessageAudioModel(); }

    // True means that the row is now playing. Changes are recorded as (previous, current), with
    // null for no row; the callback captures this fixture, so it must not run after the fixture is
    // gone.
    bool prepare(const MessageModelPtr &row)
    {
        return MessageReadManager::shared().prepareMessageAudioModel(
            row, [this](const MessageModelPtr &previous, const MessageModelPtr &current) {
                updates.append({previous, current});
            });
    }

    QList<QPair<MessageModelPtr, MessageModelPtr>> updates;
};

}  // namespace

TEST_F(ReadManagerTest, OneVoicePlaysAtATime)
{
    const MessageModelPtr first = model(CustomerServiceMessage::Voice, false);
    const MessageModelPtr second = model(CustomerServiceMessage::Voice, true);
    EXPECT_TRUE(prepare(first));
    EXPECT_TRUE(first->isMediaPlaying);
    EXPECT_TRUE(prepare(second));
    // Starting the second voice stops the first and marks it as played, in one call and with one
    // update holding both rows.
    EXPECT_FALSE(first->isMediaPlaying);
    EXPECT_TRUE(first->isMediaPlayed);
    EXPECT_TRUE(second->isMediaPlaying);
    EXPECT_EQ(MessageReadManager::shared().playingModel(), second);
    ASSERT_EQ(updates.size(), 2);
    // Nothing was playing before, so the previous row is null.
    EXPECT_EQ(updates[0], qMakePair(MessageModelPtr(), first));
    EXPECT_EQ(updates[1], qMakePair(first, second));
}

TEST_F(ReadManagerTest, TheSameVoiceAgainStopsItAndOnlyVoiceMessagesPlay)
{
    const MessageModelPtr voice = model(CustomerServiceMessage::Voice, false);
    ASSERT_TRUE(prepare(voice));
    // Preparing the row that is playing acts as a stop: the result is false and the update is
    // (voice, null).
    EXPECT_FALSE(prepare(voice));
    EXPECT_FALSE(voice->isMediaPlaying);
    EXPECT_EQ(MessageReadManager::shared().playingModel(), nullptr);
    EXPECT_EQ(updates.value(1), qMakePair(voice, MessageModelPtr()));
    // An image and a null row are turned down without an update, so the count stays at the two
    // from the start and the stop.
    EXPECT_FALSE(prepare(model(CustomerServiceMessage::Image, false)));
    EXPECT_FALSE(prepare(nullptr));
    EXPECT_EQ(updates.size(), 2);
    // With nothing playing, stopping returns null.
    EXPECT_EQ(MessageReadManager::shared().stopMessageAudioModel(), nullptr);
}

// Ends with the sensor off and the route on the speaker, so later tests don't start with the
// earpiece.
TEST(DeviceManager, SwitchesTheProximitySensorAndTheVoiceRoute)
{
    DeviceManager &device = DeviceManager::shared();
    device.enableProximitySensor();
    EXPECT_TRUE(ProximitySensor::isMonitoringEnabled());
    device.disableProximitySensor();
    EXPECT_FALSE(device.isProximitySensorEnabled());
    device.useEarpiece(true);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Earpiece);
    EXPECT_TRUE(AudioRoute::isActive());
    device.useEarpiece(false);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Speaker);
}

// Clock time for today's messages (in GMT+8), date and time for older ones.
TEST(MessageTimeText, TodayShowsTheClockTimeOtherDaysTheDate)
{
    const qint64 now = QDateTime::fromString(QStringLiteral("2026-12-15T10:00:00+08:00"), Qt::ISODate).toMSecsSinceEpoch();
    // A fixed now, 10:00 in GMT+8, keeps the meaning of today independent of the day the test
    // runs.
    Clock::setSource([now] { return now; });
    struct Case {
        const char *instant;
        const char *text;
    };
    // The day is decided in GMT+8, whatever offset the instant is written in: 17:30 UTC on the
    // 14th is already 01:30 on the 15th and shows the clock time, while 15:59 UTC is 23:59 on the
    // 14th and shows the date. Midnight itself belongs to today.
    const QList<Case> cases = {{"2026-12-15T09:59:00+08:00", "09:59"},
                               {"2026-12-15T00:00:00+08:00", "00:00"},
                               {"2026-12-14T23:59:00+08:00", "2026-12-14 23:59"},
                               {"2026-12-14T17:30:00+00:00", "01:30"}, {"2026-12-14T15:59:00+00:00", "2026-12-14 23:59"}};
    for (const Case &c : cases) {
        const qint64 ms = QDateTime::fromString(QString::fromLatin1(c.instant), Qt::ISODate).toMSecsSinceEpoch();
        EXPECT_EQ(MessageTimeCell::timeText(ms), QString::fromLatin1(c.text)) << c.instant;
    }
    // Takes the fixed time away again, as the source is shared by the process.
    Clock::setSource({});
}
