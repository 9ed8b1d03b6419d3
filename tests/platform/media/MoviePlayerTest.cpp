#include "platform/media/MoviePlayerViewController.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/platform/media/PlaybackStandIns.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

using testing_support::waitUntil;

namespace {

using LoadState = MoviePlayerViewController::LoadState;

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        root = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        Animation::setInstant(false);
        MoviePlayerViewController::setPlaybackFactory({});
    }

    // Presents a player for `path` and waits until it knows whether it plays.
    QPointer<MoviePlayerViewController> presentAndLoad(const QString &path)
    {
        QPointer<MoviePlayerViewController> player = new MoviePlayerViewController(path);
        root->presentViewController(player, false);
        // The wait also checks the pointer, because the player could be destroyed while events
        // run. An expectation is used here since a fatal assertion can't stand in a function that
        // returns a value.
        EXPECT_TRUE(waitUntil([&] { return player && player->loadState() != LoadState::Loading; })) << "it hung";
        return player;
    }
    // Taps the button by its title and waits until the player is destroyed, not merely hidden. A
    // failed assertion leaves only this helper, and the test goes on.
    void doneDismisses(QPointer<MoviePlayerViewController> player)
    {
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("完成"))));
        EXPECT_TRUE(waitUntil([&] { return player.isNull(); }));
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }

    NavigationController *root = nullptr;
};

}  // namespace

TEST_F(MoviePlayer, OurClipLoadsFullScreenAndDoneDismissesIt)
{
    const QString clip = QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/clip.ogv");
    // Checked first, so that a missing clip isn't mistaken for a playback failure.
    ASSERT_TRUE(QFile::exists(clip));
    QPointer<MoviePlayerViewController> player = presentAndLoad(clip);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->loadState(), LoadState::Playable) << player->errorText().toStdString();
    EXPECT_EQ(player->view()->frame(), Window::key()->bounds());
    EXPECT_EQ(view_testing::findLabel(QStringLiteral("无法播放该视频")), nullptr);
    doneDismisses(player);
}

TEST_F(MoviePlayer, AMissingOrCorruptFileShowsAnErrorAndDoneStillDismisses)
{
    QTemporaryDir folder;
    QFile corrupt(folder.filePath("corrupt.ogv"));
    corrupt.open(QIODevice::WriteOnly);
    // The file opens with the Ogg page marker and goes on with junk, so it looks like a video at
    // first and fails only when it is parsed.
    corrupt.write(QByteArray("OggS") + QByteArray(4000, '\x5a'));
    // Closing writes out the buffered bytes before the player opens the file.
    corrupt.close();
    for (const QString &path : {folder.filePath("missing.ogv"), corrupt.fileName()}) {
        QPointer<MoviePlayerViewController> player = presentAndLoad(path);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->loadState(), LoadState::Failed) << path.toStdString();
        EXPECT_FALSE(player->errorText().isEmpty());
        EXPECT_TRUE(view_testing::isShown(view_testing::findLabel(QStringLiteral("无法播放该视频"))));
        // The first player must be gone before the next round presents another on the same root.
        doneDismisses(player);
    }
}

TEST_F(MoviePlayer, AStandInPlaybackTakesThePlaceOfTheMediaPlayer)
{
    QStringList started;
    MoviePlayerViewController::setPlaybackFactory([&] { return std::make_unique<StandInPlayback>(&started); });
    QPointer<MoviePlayerViewController> player = presentAndLoad(QStringLiteral("/chat/video.mp4"));
    ASSERT_TRUE(player);
    EXPECT_EQ(started, QStringList{"/chat/video.mp4"});
    EXPECT_EQ(player->contentPath(), "/chat/video.mp4");
    EXPECT_EQ(player->loadState(), LoadState::Playable);
    doneDismisses(player);
}
