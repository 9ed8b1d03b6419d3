/*
 * Checks how a start of the app changes the stored flags, depending on whether the version stored
 * last is missing, the same, older or newer. Each test begins with cleared storage and a reset
 * user and passes a version to LaunchFlags::update; a second call plays the next start.
 */
#include "Common/UserManager.h"
#include "app/LaunchFlags.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class LaunchFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::clearStoredState();
        UserManager::resetForTesting();
    }
    UserDefaults &defaults = UserDefaults::standard();

    bool flag(const char *key) { return defaults.boolForKey(QString::fromLatin1(key)); }
    // Turns both guide flags off, so that a later true can only have been set by update.
    void setGuidesSeen()
    {
        defaults.setBool(QStringLiteral("firstChatRoom"), false);
        defaults.setBool(QStringLiteral("firstChatRoomPeiLv"), false);
    }
};

}  // namespace

TEST_F(LaunchFlagsTest, FirstLaunchSetsEveryFlagAndTheVersion)
{
    LaunchFlags::update(QStringLiteral("1.25"));
    for (const char *key : {"everLaunched", "firstLaunch", "firstChatRoom", "firstChatRoomPeiLv"})
        EXPECT_TRUE(flag(key)) << key;
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
}

TEST_F(LaunchFlagsTest, SecondLaunchOfTheSameVersionChangesNothing)
{
    LaunchFlags::update(QStringLiteral("1.25"));
    setGuidesSeen();
    defaults.setString(QStringLiteral("42"), QStringLiteral("depositors"));
    // The depositors are stored under the bare member id, so without this id the update would have
    // no key to remove and the test would prove nothing.
    UserManager::sharedUser()->setMemberid(QStringLiteral("42"));

    defaults.reload();
    LaunchFlags::update(QStringLiteral("1.25"));
    EXPECT_FALSE(flag("firstChatRoom"));
    EXPECT_FALSE(flag("firstChatRoomPeiLv"));
    EXPECT_TRUE(defaults.contains(QStringLiteral("42")));
}

TEST_F(LaunchFlagsTest, UpdateShowsTheGuidesAgainAndForgetsTheDepositors)
{
    LaunchFlags::update(QStringLiteral("1.24"));
    setGuidesSeen();
    UserManager::sharedUser()->setMemberid(QStringLiteral("42"));
    defaults.setString(QStringLiteral("42"), QStringLiteral("depositors"));
    // An entry of another member, which has to survive: only the current member's entry is
    // forgotten.
    defaults.setString(QStringLiteral("43"), QStringLiteral("someone else"));

    LaunchFlags::update(QStringLiteral("1.25"));
    EXPECT_TRUE(flag("firstChatRoom"));
    EXPECT_TRUE(flag("firstChatRoomPeiLv"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("42")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("43")));
}

TEST_F(LaunchFlagsTest, OlderVersionKeepsTheFlags)
{
    LaunchFlags::update(QStringLiteral("1.25"));
    setGuidesSeen();
    // Going from 1.25 back to 1.24 is not an update: the guides stay off and lastVersion keeps the
    // higher number.
    LaunchFlags::update(QStringLiteral("1.24"));
    EXPECT_FALSE(flag("firstChatRoom"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
}
