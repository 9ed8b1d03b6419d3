// The service chat's media against the chat server's service desk, with the
// media files on the fake operator's page port: what a tap on an image, a
// voice or a video does by the states of its files, the downloads after a
// page of history, one voice at a time, places, forms and the long-press menu.
#include "customer_service/HDLocationViewController.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/HFormWebViewController.h"
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageReadManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/ManualClock.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/media/VoicePlayer.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Animation.h"
#include "platform/views/EditMenu.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PhotoViewerController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/platform/media/PlaybackStandIns.h"
#include "tests/platform/outside/CustomerServiceFixture.h"
#include "tests/support/BigPictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <atomic>

using testing_support::waitUntil;

namespace {

using Message = CustomerServiceClient::Message;

// Short names for the case tables. A file's status and its presence on the device are set apart
// from each other in the tests, since the screen looks at both.
constexpr int fetched = Message::Downloaded;
constexpr int failed = Message::DownloadFailed;
constexpr int pending = Message::DownloadPending;
constexpr int downloading = Message::Downloading;

// Where a message's files are: on this device, at the page port, or nowhere.
enum class Remote { Served, Missing, None };

// Expected texts come from the same string table as the screen's, so the tests hold whatever
// language is in use.
QString kitText(const char *key) { return LocalizedStrings::text(QString::fromLatin1(key)); }

// The names a message's file and thumbnail are fetched under.
QString served(Remote remote, const char *file)
{
    // Neither "gone" name is given to the page port in SetUp, so a fetch of it fails. The file and
    // the thumbnail have different ones, which keeps their request counts apart.
    return remote == Remote::Missing ? QStringLiteral("gone.bin") : QString::fromLatin1(file);
}
QString servedThumbnail(Remote remote)
{
    return remote == Remote::Missing ? QStringLiteral("gone.png") : QStringLiteral("emoji.png");
}

// hintShown() knows just these keys and the thumbnail's fixed text; a hint under another key would
// pass as no hint, so a new one has to be added here.
const char *const mediaHints[] = {"message.downloadingAudio", "message.imageFail", "message.imageUnreadable",
                                  "message.thumImageFail", "message.voiceFail", "message.videoFail"};

class ChatMediaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Starting the server once for the suite spares each test the wait. If it does not run,
        // the client is left uninitialised and SetUp stops each test with the server's log.
        server = new ProsodyFixture(QStringLiteral("10.0.0.8"));
        media = new QTemporaryDir;
        // The tool writes the media files into the directory; SetUp checks that voice.amr is
        // there, so a tool that failed shows in that assertion.
        QProcess::execute(QStringLiteral(DESK_MEDIA_TOOL), {media->path()});
        // The sentinel is the emoji picture under a name of its own, so fetching it in
        // downloadsEnd() does not count as a fetch of emoji.png.
        QFile::copy(QDir(media->path()).filePath(QStringLiteral("emoji.png")), mediaFile("sentinel.png"));
        if (server->isRunning())
            CustomerServiceClient::shared().initializeSDK(ServiceDesk::clientOptions(*server));
    }
    static void TearDownTestSuite()
    {
        delete media;
        delete server;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
        ASSERT_TRUE(QFileInfo::exists(mediaFile("voice.amr")));
        // Without animations a push, pop or dismissal does not hold up the checks that follow;
        // TearDown switches them on again.
        Animation::setInstant(true);
        ASSERT_TRUE(files.listen());
        // The files are served under the names they have on disk, so address() and fetches() can
        // be given the same name. The photo that one test writes later is not served, as its case
        // has it on the device.
        for (const char *name : {"picture.png", "emoji.png", "voice.amr", "video.ogv", "sentinel.png"}) {
            QFile file(mediaFile(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            files.serveFile(QStringLiteral("/media/") + QString::fromLatin1(name), file.readAll(),
                            "application/octet-stream");
        }
        // The process id keeps runs apart and the counter keeps tests within a run apart, so
        // registering does not meet a name already taken and no visitor has another test's
        // messages.
        static int visitors = 0;
        visitor = QStringLiteral("media%1x%2").arg(QCoreApplication::applicationPid()).arg(++visitors);
        CustomerServiceClient &client = CustomerServiceClient::shared();
        ASSERT_TRUE(client.registerUser(visitor, QStringLiteral("pw")).isNull());
        ASSERT_TRUE(client.login(visitor, QStringLiteral("pw")).isNull());
        // The recorder has to listen before the screen opens, because each case measures its
        // downloads against recorder.attachments.
        client.addChatManagerDelegate(&recorder);
        VoicePlayer::shared().setOutput(&voice);
        MoviePlayerViewController::setPlaybackFactory([this] { return std::make_unique<StandInPlayback>(&movies); });
        navigation = view_testing::showNavigationRoot();
        // Opened last, since the chat needs the logged-in client and the navigation controller
        // from the lines above.
        openChat();
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped at a failed assertion, so there may be no
        // chat yet. The voice is stopped while its screen and the recording output still exist.
        if (chat)
            chat->_stopAudioPlayingWithChangeCategory(true);
        EditMenu::shared().setMenuVisible(false, false);
        // Replacing the root lets go of the navigation controller and the chat before the client
        // loses its delegate and logs out.
        Window::key()->setRootViewController(new ViewController);
        CustomerServiceClient &client = CustomerServiceClient::shared();
        // The client is a singleton and outlives the test, while the recorder is a member of the
        // fixture; left registered, it would be called after its end.
        client.removeChatManagerDelegate(&recorder);
        client.logout(true);
        VoicePlayer::shared().setOutput(nullptr);
        MoviePlayerViewController::setPlaybackFactory({});
        testing_support::clearStoredState();
        Animation::setInstant(false);
    }

    static QString mediaFile(const char *name) { return QDir(media->path()).filePath(QString::fromLatin1(name)); }
    // The port is known only after files.listen(), so addresses are put together when asked for
    // instead of being constants.
    QString address(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/media/%2").arg(files.imagePort()).arg(name);
    }
    // Counts all requests since the test began. Cases therefore note the count before the tap and
    // compare the difference.
    int fetches(const QString &name) const { return int(files.requests(QStringLiteral("/media/") + name).size()); }

    // A fresh chat screen on top of the root, so that no hint of a case before shows.
    void openChat()
    {
        // The screen before goes first: going, it stops any voice.
        const QPointer<HDMessageViewController> before = chat;
        // Waiting until the old screen is destroyed matters: if it went later, its stopping of
        // voices would hit a voice started on the new one. On the first call there is no old
        // screen and the wait ends at once.
        navigation->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([&] { return before.isNull(); }));
        chat = new HDMessageViewController(ServiceDesk::serviceAccount);
        navigation->pushViewController(chat, false);
        ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == chat; }));
    }

    // A received message of `kind` whose file is `file` (and, for images and
    // videos, whose thumbnail is the emoji picture), in the states given.
    Message received(int kind, const char *file, int thumbnailStatus, bool thumbnailOnDevice, int status,
                     bool fileOnDevice, Remote remote = Remote::Served) const
    {
        Message message;
        // A new id for each call keeps two messages with the same file apart, as in the test with
        // two voices.
        message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        message.conversationId = ServiceDesk::serviceAccount;
        message.from = ServiceDesk::serviceAccount;
        message.to = visitor;
        message.timestamp = QDateTime::currentMSecsSinceEpoch();
        message.body.kind = kind;
        message.body.text = QString::fromLatin1(file);
        // With None both remote addresses stay empty, which is different from Missing, where there
        // is an address and the fetch from it fails.
        if (remote != Remote::None) {
            message.body.remotePath = address(served(remote, file));
            message.body.thumbnailRemotePath = address(servedThumbnail(remote));
        }
        // Status and path are set independently, so a message can say it is downloaded while its
        // path is empty, or be pending with the file already here. The thumbnail on the device is
        // the emoji picture, whatever the message's file.
        message.body.downloadStatus = status;
        message.body.localPath = fileOnDevice ? mediaFile(file) : QString();
        message.body.thumbnailDownloadStatus = thumbnailStatus;
        message.body.thumbnailLocalPath = thumbnailOnDevice ? mediaFile("emoji.png") : QString();
        return message;
    }
    static MessageModelPtr modelOf(const Message &message) { return HDMessageViewController::messageModel(message); }

    // Waits for `count` downloads after the first `attachments` to end (and
    // what their ends do on the screen), then for one more, started now, so
    // that a download the case did not expect has come to light by then.
    bool downloadsEnd(int count, int attachments)
    {
        // The wait is for at least the expected number, and the exact count is judged only at the
        // end. With 3 downloads before and 1 expected, it waits for the 4th, then the sentinel
        // makes 5; an unexpected download makes 6 and the result is false.
        if (!waitUntil([&] { return recorder.attachments.size() >= attachments + count; }))
            return false;
        // Its message kind is File and it goes straight to the client, so the screen's own tap and
        // paging code has no part in it.
        Message later = received(Message::File, "sentinel.png", pending, false, pending, false);
        later.body.remotePath = address(QStringLiteral("sentinel.png"));
        QObject context;
        bool ended = false;
        CustomerServiceClient::shared().downloadAttachment(later, &context,
                                                           [&](const Message &, const QString &) { ended = true; });
        // The recorder hears of the sentinel too, hence the 1 added. With a count of 0 this is the
        // proof that nothing was fetched, which no wait for a download could give.
        return waitUntil([&] { return ended; }) && recorder.attachments.size() == attachments + count + 1;
    }
    // Lets the main thread take what was posted to it so far.
    static void takePosted()
    {
        bool taken = false;
        // Blocks posted to the main thread run in order, so when this one has run, those posted
        // earlier have as well.
        dispatch::mainAsync([&] { taken = true; });
        ASSERT_TRUE(waitUntil([&] { return taken; }));
    }
    // The key of the hint on screen (the thumbnail's hint has its text only).
    static std::string hintShown()
    {
        // Gives back the key and not the shown text, so a failed comparison names the hint in a
        // readable form. A label that exists but is not visible is passed over.
        for (const char *key : mediaHints) {
            Label *label = view_testing::findLabel(kitText(key));
            if (label && view_testing::isShown(label))
                return key;
        }
        // This hint has no key, so its text is the result, and the video cases expect that same
        // text. An empty string means that no hint shows.
        Label *label = view_testing::findLabel(QStringLiteral("begin downloading thumbnail image, click later"));
        return label && view_testing::isShown(label) ? label->text().toStdString() : std::string();
    }
    // The text of the progress HUD over the chat, if one shows.
    std::string progressShown() const
    {
        // Only a HUD placed on the chat's own view counts, and one in Text mode does not, so a
        // hint is not taken for progress.
        for (View *view : view_testing::findViews([](View *v) { return qobject_cast<ProgressHud *>(v); })) {
            auto *hud = static_cast<ProgressHud *>(view);
            if (hud->superview() == chat->view() && hud->mode() != ProgressHud::Mode::Text && hud->isShowing())
                return hud->labelText().toStdString();
        }
        return {};
    }

    // Made in SetUpTestSuite and shared by the tests, which may therefore add to the media
    // directory but must not change the files in it.
    static ProsodyFixture *server;
    static QTemporaryDir *media;
    FakeOperator files;
    QString visitor;
    CustomerServiceRecorder recorder;
    RecordingVoice voice;
    QStringList movies;
    NavigationController *navigation = nullptr;
    // The navigation controller destroys the screen when it is popped; the guarded pointer then
    // turns null, which openChat() waits for and TearDown checks.
    QPointer<HDMessageViewController> chat;
};
ProsodyFixture *ChatMediaTest::server = nullptr;
QTemporaryDir *ChatMediaTest::media = nullptr;

}  // namespace

// An image opens in the viewer once both its files are here, read to fit
// the screen; without its thumbnail both files are fetched and no viewer opens.
TEST_F(ChatMediaTest, AnImageOpensByTheStatesOfItsFiles)
{
    // Written into the shared directory at the start, since the photo case reads it from the
    // device like a file already downloaded.
    QFile photo(mediaFile("photo.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(big_pictures::encoded(big_pictures::photo, "JPEG"));
    photo.close();
    // There is no field for the thumbnail's file: it is on the device exactly when the thumbnail's
    // status is fetched. An empty QSize is invalid, so `viewer` also tells whether the viewer
    // should open at all.
    struct Case {
        const char *name;
        int thumbnail;
        int status;
        bool onDevice;
        const char *file;
        Remote remote;
        const char *progress;  // the HUD's key right after the tap
        int pictureFetches;
        int thumbnailFetches;
        QSize viewer;  // the picture the viewer shows, if it opens
        const char *hint;
    };
    // The width is the limit: 375 / 480 of 320 is 250.
    const QSize fitted(375, 250);  // picture.png, 480 x 320
    // A fetched status without a file on the device means another fetch. The thumbnail is judged
    // first: unless it is fetched, both files are requested, even when the picture itself is
    // already here, and no progress shows.
    const Case cases[] = {
        {"both here", fetched, fetched, true, "picture.png", Remote::Served, nullptr, 0, 0, fitted, nullptr},
        {"a 48-megapixel photo", fetched, fetched, true, "photo.jpg", Remote::Served, nullptr, 0, 0, {375, 281},
         nullptr},
        {"a file that is no picture", fetched, fetched, true, "voice.amr", Remote::Served, nullptr, 0, 0, {},
         "message.imageUnreadable"},
        {"the picture still to fetch", fetched, pending, false, "picture.png", Remote::Served,
         "message.downloadingImage", 1, 0, fitted, nullptr},
        {"fetched without a file", fetched, fetched, false, "picture.png", Remote::Served, "message.downloadingImage", 1,
         0, fitted, nullptr},
        {"the picture not to be had", fetched, failed, false, "picture.png", Remote::Missing,
         "message.downloadingImage", 1, 0, {}, "message.imageFail"},
        {"no thumbnail yet", pending, pending, false, "picture.png", Remote::Served, nullptr, 1, 1, {}, nullptr},
        {"the thumbnail failed", failed, fetched, true, "picture.png", Remote::Served, nullptr, 1, 1, {}, nullptr},
        {"the thumbnail on its way", downloading, pending, false, "picture.png", Remote::Served, nullptr, 1, 1, {},
         nullptr},
        {"no thumbnail to be had", pending, pending, false, "picture.png", Remote::Missing, nullptr, 1, 1, {},
         "message.thumImageFail"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        const QString picture = served(c.remote, c.file);
        const QString thumbnail = servedThumbnail(c.remote);
        // Counts are taken before the tap and under the names actually requested, which for a
        // missing file are the "gone" ones.
        const int pictures = fetches(picture);
        const int thumbnails = fetches(thumbnail);
        const int attachments = int(recorder.attachments.size());
        const Message message = received(Message::Image, c.file, c.thumbnail, c.thumbnail == fetched, c.status,
                                         c.onDevice, c.remote);
        chat->_imageMessageCellSelected(modelOf(message));
        // Read right after the tap with no wait between, so the HUD has to be put up within the
        // tap itself and not when the fetch begins.
        EXPECT_EQ(progressShown(), c.progress ? kitText(c.progress).toStdString() : std::string());
        // Failed fetches are counted along with successful ones, so the cases with missing files
        // expect the same number of ends.
        EXPECT_TRUE(downloadsEnd(c.pictureFetches + c.thumbnailFetches, attachments));
        EXPECT_EQ(fetches(picture) - pictures, c.pictureFetches);
        EXPECT_EQ(fetches(thumbnail) - thumbnails, c.thumbnailFetches);
        const auto viewer = [this] { return qobject_cast<PhotoViewerController *>(navigation->presentedViewController()); };
        // The picture is read on a worker: the viewer or the hint comes after the fetches.
        EXPECT_TRUE(waitUntil([&] { return (viewer() != nullptr) == c.viewer.isValid(); }, 20000));
        EXPECT_TRUE(waitUntil([&] { return hintShown() == (c.hint ? std::string(c.hint) : std::string()); }));
        if (viewer()) {
            ASSERT_EQ(viewer()->images().size(), 1);
            EXPECT_EQ(viewer()->images().first().size(), c.viewer);
        }
        // Checked after the viewer or hint has come, as the HUD must be gone on success and on
        // failure alike.
        EXPECT_EQ(progressShown(), std::string()) << "the HUD goes when the fetch ends";
        // A viewer left open would still be the presented controller in the next case and count as
        // its own.
        if (viewer())
            viewer()->dismissViewController(false);
    }
}

// A voice plays once its file is here; while it downloads the tap only
// tells so, and one that failed or was never fetched is fetched again.
TEST_F(ChatMediaTest, AVoicePlaysOrIsFetchedByItsStatus)
{
    // `fetch` and `plays` are never both true here: a tap that has to fetch the voice does not
    // play it when it arrives, so the user taps again.
    struct Case {
        const char *name;
        int status;
        bool onDevice;
        bool fetch;
        bool plays;
    };
    // Unless the voice is downloading, the file on the device decides and not the status: pending
    // with its file plays, while downloaded without its file is fetched again.
    const Case cases[] = {
        {"downloading", downloading, false, false, false},
        {"failed", failed, false, true, false},
        {"pending, not here yet", pending, false, true, false},
        {"downloaded", fetched, true, false, true},
        {"pending but here", pending, true, false, true},
        {"downloaded, its file gone", fetched, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        const int before = fetches(QStringLiteral("voice.amr"));
        const int attachments = int(recorder.attachments.size());
        const int played = int(voice.played.size());
        chat->_audioMessageCellSelected(modelOf(received(Message::Voice, "voice.amr", pending, false, c.status, c.onDevice)));
        // Playing starts some time after the tap, so it is awaited before the counts are compared.
        // The voices that should not play are covered by the sentinel's wait.
        if (c.plays)
            EXPECT_TRUE(waitUntil([&] { return voice.playing(); }));
        EXPECT_TRUE(downloadsEnd(c.fetch ? 1 : 0, attachments));
        EXPECT_EQ(fetches(QStringLiteral("voice.amr")) - before, c.fetch ? 1 : 0);
        EXPECT_EQ(int(voice.played.size()) - played, c.plays ? 1 : 0);
        EXPECT_EQ(chat->isPlayingAudio(), c.plays);
        // The sensor is on exactly while a voice plays, so it must stay off for a tap that only
        // fetches.
        EXPECT_EQ(DeviceManager::shared().isProximitySensorEnabled(), c.plays);
        // The cases that start a fetch show the same hint as the one already downloading, so the
        // hint alone does not tell them apart; the request count above does.
        EXPECT_EQ(hintShown(), c.plays ? std::string() : std::string("message.downloadingAudio"));
        // Harmless when nothing plays, so it runs for each case; the flag is awaited because it
        // clears later than the sound stops.
        chat->_stopAudioPlayingWithChangeCategory(true);
        ASSERT_TRUE(waitUntil([&] { return !chat->isPlayingAudio(); }));
    }
}

// A video plays in the movie player once its thumbnail and file are here;
// without the thumbnail only the thumbnail is fetched.
TEST_F(ChatMediaTest, AVideoPlaysOrIsFetchedByItsFiles)
{
    // The screen shows this text as it stands, without a key, and hintShown() returns it
    // unchanged.
    const QString thumbnailHint = QStringLiteral("begin downloading thumbnail image, click later");
    struct Case {
        const char *name;
        int thumbnail;
        bool thumbnailOnDevice;
        int status;
        bool onDevice;
        Remote remote;
        const char *progress;
        int videoFetches;
        int thumbnailFetches;
        bool plays;
        QString hint;
    };
    // The thumbnail needs both its status and its file: failed with the file here and fetched with
    // the file gone each lead to one thumbnail fetch and nothing else, though the video itself is
    // ready. With no file and no address the tap fails at once, without a request or progress.
    const Case cases[] = {
        {"no file and no address", fetched, true, pending, false, Remote::None, nullptr, 0, 0, false,
         QStringLiteral("message.videoFail")},
        {"both here", fetched, true, fetched, true, Remote::Served, nullptr, 0, 0, true, {}},
        {"the video still to fetch", fetched, true, pending, false, Remote::Served, "message.downloadingVideo", 1, 0,
         true, {}},
        {"downloaded, its file gone", fetched, true, fetched, false, Remote::Served, "message.downloadingVideo", 1, 0,
         true, {}},
        {"the video not to be had", fetched, true, pending, false, Remote::Missing, "message.downloadingVideo", 1, 0,
         false, QStringLiteral("message.videoFail")},
        {"the thumbnail failed", failed, true, fetched, true, Remote::Served, nullptr, 0, 1, false, thumbnailHint},
        {"the thumbnail not here", fetched, false, fetched, true, Remote::Served, nullptr, 0, 1, false, thumbnailHint},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openChat();
        // A missing video has a missing thumbnail address too, but that one is not requested, as
        // its thumbnail is already here.
        const QString video = served(c.remote, "video.ogv");
        const QString thumbnail = servedThumbnail(c.remote);
        const int videos = fetches(video);
        const int thumbnails = fetches(thumbnail);
        const int attachments = int(recorder.attachments.size());
        const Message message = received(Message::Video, "video.ogv", c.thumbnail, c.thumbnailOnDevice, c.status,
                                         c.onDevice, c.remote);
        chat->_videoMessageCellSelected(modelOf(message));
        EXPECT_EQ(progressShown(), c.progress ? kitText(c.progress).toStdString() : std::string());
        EXPECT_TRUE(downloadsEnd(c.videoFetches + c.thumbnailFetches, attachments));
        EXPECT_EQ(fetches(video) - videos, c.videoFetches);
        EXPECT_EQ(fetches(thumbnail) - thumbnails, c.thumbnailFetches);
        // No further wait is needed: the sentinel's download started after the expected ones had
        // ended, which gave the screen time to act on them.
        auto *player = qobject_cast<MoviePlayerViewController *>(navigation->presentedViewController());
        EXPECT_EQ(player != nullptr, c.plays);
        if (player) {
            // The player may be given the original path or that of a downloaded copy, so contents
            // are compared and not names.
            QFile played(player->contentPath());
            ASSERT_TRUE(played.open(QIODevice::ReadOnly));
            QFile original(mediaFile("video.ogv"));
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            EXPECT_EQ(played.readAll(), original.readAll());
            player->dismissViewController(false);
        }
        EXPECT_EQ(hintShown(), c.hint.toStdString());
        EXPECT_EQ(progressShown(), std::string());
    }
}

// After a page of history, images and videos whose thumbnail is failed or
// pending, and voices whose file is, are fetched; nothing else is.
TEST_F(ChatMediaTest, APageOfHistoryFetchesOnlyFailedAndPendingFiles)
{
    // The two names differ for a video alone: after paging its thumbnail is fetched and the video
    // is left for the tap, while an image is fetched as the whole picture.
    struct Kind {
        int kind;
        const char *file;
        const char *fetchedFile;  // what is fetched for it
    };
    const Kind kinds[] = {{Message::Image, "picture.png", "picture.png"},
                          {Message::Video, "video.ogv", "emoji.png"},
                          {Message::Voice, "voice.amr", "voice.amr"}};
    // Runs its jobs one after another away from the main thread, so the screen is called here from
    // a background thread.
    dispatch::SerialQueue paging;
    for (const Kind &kind : kinds) {
        for (const int status : {downloading, fetched, failed, pending}) {
            SCOPED_TRACE(QStringLiteral("kind %1, status %2").arg(kind.kind).arg(status).toStdString());
            const bool voice = kind.kind == Message::Voice;
            // The status under test goes to the thumbnail for images and videos and to the file
            // for voices; the other one is set to fetched, so it cannot be the cause of a
            // download.
            const Message message = received(kind.kind, kind.file, voice ? fetched : status, false,
                                             voice ? status : fetched, false);
            const int before = fetches(QString::fromLatin1(kind.fetchedFile));
            const int attachments = int(recorder.attachments.size());
            // The job holds a plain pointer to the screen. That works because the wait below does
            // not end before the job has run, and the screen stays open until then.
            paging.async([chat = chat.data(), message] { chat->_downloadMessageAttachments(message); });
            // What the job posted to the main thread comes before what is posted after it.
            bool posted = false;
            paging.async([&] { dispatch::mainAsync([&] { posted = true; }); });
            ASSERT_TRUE(waitUntil([&] { return posted; }));
            // This local hides the fixture's fetches(), which is why the count below is reached
            // through `this`.
            const bool fetches = status == failed || status == pending;
            EXPECT_TRUE(downloadsEnd(fetches ? 1 : 0, attachments));
            EXPECT_EQ(this->fetches(QString::fromLatin1(kind.fetchedFile)) - before, fetches ? 1 : 0);
            if (fetches) {
                // Index `attachments` is the first download recorded after the baseline, so this
                // is the message's own; the sentinel comes one place later.
                const Message::Body &body = recorder.attachments.at(attachments).body;
                EXPECT_EQ(kind.kind == Message::Video ? body.thumbnailDownloadStatus : body.downloadStatus, fetched);
            }
        }
    }
    // All three are marked pending, so it is their kind that keeps them from being fetched.
    for (const Message &other : {received(Message::Text, "", pending, false, pending, false),
                                 received(Message::Location, "", pending, false, pending, false),
                                 received(Message::File, "rules.txt", pending, false, pending, false)}) {
        const int attachments = int(recorder.attachments.size());
        chat->_downloadMessageAttachments(other);
        takePosted();
        EXPECT_TRUE(downloadsEnd(0, attachments)) << other.body.kind;
    }
    EXPECT_EQ(hintShown(), std::string());
}

TEST_F(ChatMediaTest, AFailedFetchAfterPagingShowsTheHintOfItsKind)
{
    // Images and videos share one hint because it is their thumbnail's status that asks for the
    // fetch; a voice has a hint of its own.
    for (const auto &[kind, hint] : {std::pair{int(Message::Voice), "message.voiceFail"},
                                     std::pair{int(Message::Image), "message.thumImageFail"},
                                     std::pair{int(Message::Video), "message.thumImageFail"}}) {
        SCOPED_TRACE(hint);
        // Image and video expect the same text, so without a fresh screen the image's hint, still
        // showing, could satisfy the video's wait.
        openChat();
        const int attachments = int(recorder.attachments.size());
        chat->_downloadMessageAttachments(received(kind, "x", pending, false, pending, false, Remote::Missing));
        // A failed download is reported to the recorder as well; the hint may come a little later
        // and has a wait of its own.
        ASSERT_TRUE(waitUntil([&] { return int(recorder.attachments.size()) == attachments + 1; }));
        EXPECT_TRUE(waitUntil([&] { return hintShown() == hint; })) << hintShown();
    }
}

// Tapping a second voice stops the first: the second plays on, and is the
// one the read manager holds until it ends.
TEST_F(ChatMediaTest, OneVoicePlaysAtATime)
{
    chat->addMessageToDataSource(received(Message::Voice, "voice.amr", pending, false, fetched, true));
    chat->addMessageToDataSource(received(Message::Voice, "voice.amr", pending, false, fetched, true));
    // Three rows for two messages, because a time row comes first: the voices are at 1 and 2.
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 3; }));
    const MessageModelPtr first = std::get<MessageModelPtr>(chat->dataArray().at(1));
    const MessageModelPtr second = std::get<MessageModelPtr>(chat->dataArray().at(2));

    chat->_audioMessageCellSelected(first);
    ASSERT_TRUE(waitUntil([&] { return voice.playing(); }));
    EXPECT_TRUE(first->isMediaPlaying);
    chat->_audioMessageCellSelected(second);
    // Waiting for playing() would prove nothing, as the first voice already makes it true; the
    // second entry in `played` shows that the new voice has started.
    ASSERT_TRUE(waitUntil([&] { return voice.played.size() == 2; }));
    EXPECT_TRUE(voice.playing());
    EXPECT_FALSE(first->isMediaPlaying);
    // The stopped voice still counts as played, though it did not reach its end.
    EXPECT_TRUE(first->isMediaPlayed);
    EXPECT_TRUE(second->isMediaPlaying);
    // The read manager must hold the second voice although the stopping of the first ends in
    // between; clearing it then would lose the voice that now plays.
    EXPECT_EQ(MessageReadManager::shared().playingModel(), second);
    EXPECT_TRUE(chat->isPlayingAudio());
    EXPECT_TRUE(DeviceManager::shared().isProximitySensorEnabled());

    // Ends the voice as if it had been played through, the one way in this test that playing stops
    // without a tap or a call to the screen.
    voice.finish();
    ASSERT_TRUE(waitUntil([&] { return !chat->isPlayingAudio(); }));
    EXPECT_FALSE(second->isMediaPlaying);
    EXPECT_FALSE(MessageReadManager::shared().playingModel());
    EXPECT_FALSE(DeviceManager::shared().isProximitySensorEnabled());

    // A tap on the voice that plays stops it.
    chat->_audioMessageCellSelected(first);
    ASSERT_TRUE(waitUntil([&] { return voice.playing(); }));
    chat->_audioMessageCellSelected(first);
    // The output falls silent within the tap, while the screen's own flag clears afterwards and is
    // awaited.
    EXPECT_FALSE(voice.playing());
    ASSERT_TRUE(waitUntil([&] { return !chat->isPlayingAudio(); }));
    // Two voices before and one now: the second tap on the same row stopped it and did not start
    // it anew.
    EXPECT_EQ(voice.played.size(), 3);

    // Going to the background stops it as well.
    chat->_audioMessageCellSelected(second);
    ASSERT_TRUE(waitUntil([&] { return voice.playing(); }));
    chat->_stopAudioPlayingWithChangeCategory(true);
    EXPECT_FALSE(voice.playing());
    EXPECT_FALSE(MessageReadManager::shared().playingModel());
    ASSERT_TRUE(waitUntil([&] { return !chat->isPlayingAudio(); }));
    EXPECT_FALSE(DeviceManager::shared().isProximitySensorEnabled());
}

TEST_F(ChatMediaTest, APlaceOpensOnTheMapAndAFormOverTheChat)
{
    // A place has no file, so None leaves its addresses empty; latitude and longitude are all the
    // map is given.
    Message place = received(Message::Location, "", pending, false, pending, false, Remote::None);
    place.body.latitude = 39.9087;
    place.body.longitude = 116.3975;
    chat->_locationMessageCellSelected(modelOf(place));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HDLocationViewController *>(navigation->topViewController()); }));
    auto *map = qobject_cast<HDLocationViewController *>(navigation->topViewController());
    // Two different numbers, so that an exchange of latitude and longitude would show.
    EXPECT_DOUBLE_EQ(map->currentLocationCoordinate().latitude, 39.9087);
    EXPECT_DOUBLE_EQ(map->currentLocationCoordinate().longitude, 116.3975);
    ASSERT_TRUE(waitUntil([&] { return view_testing::isShown(map->view()); }));
    view_testing::saveShot(QStringLiteral("chat-media-map"));
    // The map is pushed on the navigation stack and so popped, whereas the form further down is
    // presented over the chat and has to be dismissed.
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == chat; }));

    files.serveFile(QStringLiteral("/form.html"), QByteArray("<title>Form</title><h3>满意度回访表单</h3>"),
                    "text/html; charset=utf-8");
    const QString url = QStringLiteral("http://127.0.0.1:%1/form.html").arg(files.imagePort());
    // The form's address lies in the message's extension under msgtype, html, url; the body's text
    // is just what the row shows.
    const QJsonObject ext{{"type", "html/form"}, {"msgtype", QJsonObject{{"html", QJsonObject{{"url", url}}}}}};
    Message form = received(Message::Text, "", pending, false, pending, false, Remote::None);
    form.body.text = QStringLiteral("请填写表单");
    form.ext = ext;
    chat->_formMessageCellSelected(modelOf(form));
    auto *page = qobject_cast<HFormWebViewController *>(navigation->presentedViewController());
    // The form is presented within the tap, so there is no wait before this check.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), url);
    ASSERT_TRUE(files.waitForRequests(QStringLiteral("/form.html"), 1, 15000));
    // The request reaching the port does not mean the page is drawn, so loading must end too. The
    // web view may not exist yet, hence the null check.
    ASSERT_TRUE(waitUntil([&] { return page->web() && !page->web()->isLoading(); }, 15000));
    view_testing::saveShot(QStringLiteral("chat-media-form"));

    // A file does nothing.
    page->dismissViewController(false);
    // The form must be gone first, or the check that a file presents nothing would find the form.
    ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); }));
    chat->_fileMessageCellSelected(modelOf(received(Message::File, "rules.txt", pending, false, pending, false)));
    takePosted();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), chat);
}

// A long press on a text row offers copy and delete, on an image delete
// alone; a time row and the space below the rows offer nothing.
TEST_F(ChatMediaTest, ALongPressMenuHasTheItemsOfItsRow)
{
    Message text = received(Message::Text, "", pending, false, pending, false, Remote::None);
    text.body.text = QStringLiteral("充值多久到账？");
    const Message image = received(Message::Image, "picture.png", fetched, true, fetched, true);
    chat->addMessageToDataSource(text);
    chat->addMessageToDataSource(image);
    // The time row is row 0, the text row 1 and the image row 2, which the cases below rely on.
    ASSERT_TRUE(waitUntil([&] { return chat->tableView()->numberOfRows(0) == 3; }));
    TableView *table = chat->tableView();
    // The last row having a cell shows that the table is laid out, so the rectangles taken from it
    // are real positions.
    ASSERT_TRUE(waitUntil([&] { return table->cellForRow({0, 2}) != nullptr; }));
    // Row rectangles are in content coordinates; taking off the scroll offset gives the place in
    // the table as seen, which is then mapped to the window, where presses are made.
    const auto windowPointOf = [table](const QRectF &contentRect) {
        return table->mapTo(Window::key(), (contentRect.center() - table->contentOffset()).toPoint());
    };
    const QRectF lastRow = table->rectForRow({0, 2});
    // `row` is the index into the chat's data that the menu should belong to, with -1 where no
    // menu is expected.
    struct Case {
        const char *name;
        QPointF at;
        QStringList items;
        int row;
    };
    // The last point is the centre of the image row moved down by the row's height and 20 more, so
    // it lies below the last row's edge.
    const Case cases[] = {
        {"the time row", windowPointOf(table->rectForRow({0, 0})), {}, -1},
        {"a text", windowPointOf(table->rectForRow({0, 1})), {kitText("copy"), kitText("delete")}, 1},
        {"an image", windowPointOf(table->rectForRow({0, 2})), {kitText("delete")}, 2},
        {"below the rows", windowPointOf(lastRow.translated(0, lastRow.height() + 20)), {}, -1},
    };
    ManualClock clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is shared and keeps its items after hiding. Without clearing both, a press that
        // offers nothing would find the titles of the case before.
        EditMenu::shared().setMenuVisible(false, false);
        EditMenu::shared().setMenuItems({});
        view_testing::press(c.at, clock, 600);
        EXPECT_EQ(EditMenu::shared().isMenuVisible(), !c.items.isEmpty());
        QStringList titles;
        for (const EditMenu::Item &item : EditMenu::shared().menuItems())
            titles << item.title;
        EXPECT_EQ(titles, c.items);
        if (c.row >= 0) {
            // The menu remembers the message by its id, so copy and delete act on the pressed row
            // and not on one that moved into its place.
            EXPECT_EQ(chat->menuMessageId(), std::get<MessageModelPtr>(chat->dataArray().at(c.row))->message.messageId);
            EXPECT_EQ(chat->menuController(), &EditMenu::shared());
        }
        if (c.row == 1)
            view_testing::saveShot(QStringLiteral("chat-media-menu"));
    }
}

// A picture, a video and a voice that the desk sends show as they come: the
// thumbnails and the voice's file are fetched on arrival and their rows
// redrawn; one tap then opens the picture, plays the video or the voice.
TEST_F(ChatMediaTest, TheDesksMediaShowAsTheyComeAndOpenWithOneTap)
{
    // The desk sends through the server's admin port, so these messages travel the whole way to
    // the client, unlike those made by received().
    const ServiceDesk desk(server->adminPort());
    // Searches anew each time, because the rows change as downloads end. Time rows hold no message
    // model and are passed over.
    const auto rowOf = [this](const QString &id) -> MessageModelPtr {
        for (const MessageRow &row : chat->dataArray()) {
            const MessageModelPtr *model = std::get_if<MessageModelPtr>(&row);
            if (model && (*model)->message.messageId == id)
                return *model;
        }
        return nullptr;
    };
    // The visitor's name makes the ids unique, so a message of another test cannot match.
    const QString imageId = QStringLiteral("desk-image-") + visitor;
    const QString videoId = QStringLiteral("desk-video-") + visitor;
    const QString voiceId = QStringLiteral("desk-voice-") + visitor;
    ASSERT_TRUE(desk.write({{"to", visitor}, {"kind", 2}, {"id", imageId}, {"url", address("picture.png")},
                            {"name", "picture.png"}, {"size", 9811}}));
    ASSERT_TRUE(desk.write({{"to", visitor}, {"kind", 3}, {"id", videoId}, {"url", address("video.ogv")},
                            {"thumb", address("emoji.png")}, {"name", "video.ogv"}, {"duration", 1}}));
    ASSERT_TRUE(desk.write({{"to", visitor}, {"kind", 5}, {"id", voiceId}, {"url", address("voice.amr")},
                            {"name", "voice.amr"}, {"duration", 1}}));
    // A row not there yet counts as not shown and the wait goes on. Status and file are both
    // required, so a status set before the file is written does not pass.
    const auto shown = [&](const QString &id, bool thumbnail) {
        const MessageModelPtr row = rowOf(id);
        if (!row)
            return false;
        const Message::Body &body = row->message.body;
        return thumbnail ? body.thumbnailDownloadStatus == fetched && QFileInfo::exists(body.thumbnailLocalPath)
                         : body.downloadStatus == fetched && QFileInfo::exists(row->fileLocalPath);
    };
    // Nothing has been tapped so far: the downloads that this waits for were started by the
    // arrival of the messages alone.
    ASSERT_TRUE(waitUntil([&] { return shown(imageId, true) && shown(videoId, true) && shown(voiceId, false); }));
    EXPECT_EQ(hintShown(), std::string());
    view_testing::saveShot(QStringLiteral("chat-media-rows"));

    chat->_imageMessageCellSelected(rowOf(imageId));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PhotoViewerController *>(navigation->presentedViewController()); }));
    auto *viewer = qobject_cast<PhotoViewerController *>(navigation->presentedViewController());
    EXPECT_EQ(viewer->images().first().size(), QSize(375, 250)) << "read to fit the screen";
    ASSERT_TRUE(waitUntil([&] { return view_testing::isShown(viewer->view()); }));
    view_testing::saveShot(QStringLiteral("chat-media-photo-viewer"));
    viewer->dismissViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); }));

    // Only the video's thumbnail was fetched on arrival, so this one tap has to fetch the video
    // and then play it.
    chat->_videoMessageCellSelected(rowOf(videoId));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MoviePlayerViewController *>(navigation->presentedViewController()); }))
        << hintShown();
    navigation->presentedViewController()->dismissViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); }));

    chat->_audioMessageCellSelected(rowOf(voiceId));
    // The voice's file is already here, so the screen counts as playing within the tap; the output
    // is awaited, as it starts later.
    EXPECT_TRUE(chat->isPlayingAudio());
    ASSERT_TRUE(waitUntil([&] { return voice.played.size() == 1; }));
    EXPECT_EQ(hintShown(), std::string());
}

// The picture's row is drawn first without its thumbnail, whose download
// comes in before the workers have read that first look; the row then draws
// the thumbnail, before any tap.
TEST_F(ChatMediaTest, APicturesRowDrawsItsThumbnailOnceItsDownloadIsInBeforeAnyTap)
{
    const ServiceDesk desk(server->adminPort());
    // Every worker held until the download is in.
    QThreadPool *workers = QThreadPool::globalInstance();
    // Both live in this function and the held workers refer to them, so the workers have to be
    // released before it ends.
    QSemaphore release;
    std::atomic<int> held = 0;
    // One job for each thread the pool may have, so that no thread is left to read a picture.
    for (int i = 0; i < workers->maxThreadCount(); ++i)
        workers->start([&] {
            ++held;
            release.acquire();
        });
    // Queued jobs are not yet running ones; the count shows that each thread is truly held before
    // the picture is sent.
    ASSERT_TRUE(waitUntil([&] { return held == workers->maxThreadCount(); }));

    const QString imageId = QStringLiteral("desk-image-") + visitor;
    ASSERT_TRUE(desk.write({{"to", visitor}, {"kind", 2}, {"id", imageId}, {"url", address("picture.png")},
                            {"name", "picture.png"}, {"size", 9811}}));
    const auto row = [&]() -> MessageModelPtr {
        for (const MessageRow &each : chat->dataArray())
            if (const MessageModelPtr *model = std::get_if<MessageModelPtr>(&each); model && (*model)->message.messageId == imageId)
                return *model;
        return nullptr;
    };
    // The result is kept and not asserted here: an assertion would leave the function with the
    // workers still waiting on its semaphore.
    const bool downloaded = waitUntil([&] {
        const MessageModelPtr model = row();
        return model && model->message.body.thumbnailDownloadStatus == fetched && QFileInfo::exists(model->thumbnailLocalPath);
    });
    // From here the workers can read the row's first look, made when there was no thumbnail, and
    // must not let that result stand.
    release.release(workers->maxThreadCount());
    ASSERT_TRUE(downloaded);

    // The thumbnail is known by its size, 360 x 240, which has the 3:2 shape of the 480 x 320
    // picture.
    const auto thumbnailDrawn = [] {
        for (View *view : view_testing::findViews([](View *v) { return qobject_cast<ImageView *>(v) != nullptr; }))
            if (static_cast<ImageView *>(view)->image().size() == QSize(360, 240))
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(thumbnailDrawn));
    view_testing::saveShot(QStringLiteral("chat-media-picture-row"));
}

// A message's address that sends the fetch on to a file of this device
// fetches nothing.
TEST_F(ChatMediaTest, AFetchFollowsNoRedirectToAFile)
{
    // The redirect leads to a file that exists and is a proper picture, so a fetch that followed
    // it would succeed and the status below would show it.
    files.on("GET", QStringLiteral("/media/elsewhere.png"),
             FakeReply::redirect(QUrl::fromLocalFile(mediaFile("picture.png")).toEncoded()));
    // The pending thumbnail is what makes the paging code fetch the image; its remote path is then
    // replaced by the redirecting one.
    Message image = received(Message::Image, "picture.png", pending, false, pending, false);
    image.body.remotePath = address(QStringLiteral("elsewhere.png"));
    const int attachments = int(recorder.attachments.size());
    chat->_downloadMessageAttachments(image);
    ASSERT_TRUE(waitUntil([&] { return int(recorder.attachments.size()) == attachments + 1; }));
    const Message::Body &body = recorder.attachments.last().body;
    EXPECT_EQ(body.downloadStatus, failed);
    // The path must be empty along with the failed status, as the tap handlers also go by whether
    // a file is on the device.
    EXPECT_TRUE(body.localPath.isEmpty());
    // Exactly one request: the address was really asked, and the failure did not lead to a second
    // try.
    EXPECT_EQ(files.requests(QStringLiteral("/media/elsewhere.png")).size(), 1);
    EXPECT_TRUE(waitUntil([&] { return hintShown() == "message.thumImageFail"; })) << hintShown();
}
