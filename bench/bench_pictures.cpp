// Big pictures as the app meets them: a web picture in a row (its first load,
// and a load again, as when the rows scroll back), a picture opened in the
// service chat's viewer, and pictures in the album picker (opening it with
// five, then picking one). For each picture, a 5600 x 5600 JPEG and PNG and a
// 48-megapixel JPEG photo, prints the main thread's longest pause and what
// came of it, in lines that begin "pictures:". A short run (scripts/bench --short)
// takes the photo alone. Fails when a picture does not show or is not picked.
#include "bench/BenchSupport.h"
#include "customer_service/HDMessageViewController.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/media/ImagePickerController.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PhotoViewerController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/platform/media/PicturesFolder.h"
#include "tests/support/BigPictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int deadlineMs = 30000;

struct Picture {
    const char *name;
    QSize size;
    const char *format;
    const char *suffix;
};
// The name is more than a label: main writes the picture to a file of that name, and serves it
// under the name with its spaces turned into underscores.
const Picture pictures[] = {{"5600x5600 JPEG", big_pictures::poster, "JPEG", "jpg"},
                            {"5600x5600 PNG", big_pictures::poster, "PNG", "png"},
                            {"48 MP JPEG", big_pictures::photo, "JPEG", "jpg"}};

// Runs the event loop from `start` until `done` (or the deadline) and
// returns the main thread's longest pause.
bench::Pause longestPause(const std::function<void()> &start, const std::function<bool()> &done, int deadline = deadlineMs)
{
    // Reaching the deadline is not reported. The caller has to look for itself at what came, which
    // is why each one checks its result again after the call.
    QElapsedTimer clock;
    clock.start();
    // The watchdog stands before `start` runs, so work done directly in that call counts towards
    // the pause as well as what the event loop does later.
    bench::Watchdog watchdog;
    start();
    // Each pass handles events for about 5 ms at most before asking `done` again, though a single
    // long handler still runs to its end. If `done` holds right after `start`, no events are
    // processed here.
    while (!done() && clock.elapsed() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watchdog.longest();
}

// Whether every picture so far showed or was picked.
bool allCame = true;

void report(const char *what, const Picture &picture, const bench::Pause &pause, const QString &outcome, bool came)
{
    // One failure sticks: later successes cannot turn the flag back, and main takes its exit code
    // from it.
    allCame = allCame && came;
    std::printf("pictures: %-26s %-15s longest main-thread pause %s, %s\n", what, picture.name, pause.text().c_str(),
                qPrintable(outcome));
}

QString sizeText(const QImage &image) { return QStringLiteral("%1x%2").arg(image.width()).arg(image.height()); }

// The row: a 120 x 60 picture view in a list, as the chat's cards have.
void rows(const Picture &picture, const QUrl &address)
{
    QImage placeholder(2, 2, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    // The second pass makes a new view for the same address, so it shares nothing with the first
    // but what is kept outside the view.
    for (const char *what : {"row, first load", "row, loaded again"}) {
        ImageView row(QRectF(0, 0, 120, 60));
        row.setContentMode(ImageView::ContentMode::AspectFill);
        // No pending load means finished, not succeeded. Whether the picture came is told below by
        // the view's image differing from the placeholder.
        const bench::Pause pause = longestPause([&] { row.setImageUrl(address, placeholder); },
                                          [] { return ImageCache::shared().pendingCount() == 0; });
        const bool came = row.image() != placeholder;
        report(what, picture, pause,
               came ? QStringLiteral("shown at ") + sizeText(row.image()) : QStringLiteral("the placeholder stays"),
               came);
    }
}

void viewer(const Picture &picture, const QString &path, NavigationController *navigation)
{
    auto *chat = new HDMessageViewController(QStringLiteral("kefu"));
    navigation->pushViewController(chat, false);
    // The message is built by hand as one already downloaded, with the full picture's file as its
    // thumbnail too, so opening it starts from a local file.
    CustomerServiceClient::Message message;
    message.messageId = QStringLiteral("bench-picture");
    message.body.kind = CustomerServiceClient::Message::Image;
    message.body.localPath = path;
    message.body.downloadStatus = CustomerServiceClient::Message::Downloaded;
    message.body.thumbnailDownloadStatus = CustomerServiceClient::Message::Downloaded;
    message.body.thumbnailLocalPath = path;
    const QString hint = LocalizedStrings::text(QStringLiteral("message.imageUnreadable"));
    // Gives null while nothing is presented, or when what is presented is not a photo viewer, so
    // it serves both as the test and as the way to the viewer.
    const auto shown = [&] { return qobject_cast<PhotoViewerController *>(navigation->presentedViewController()); };
    const auto hinted = [&] { return view_testing::findLabel(hint) != nullptr; };
    // Nothing at all comes of a photo that cannot be read whole, without a hint.
    const bench::Pause pause = longestPause([&] { chat->_imageMessageCellSelected(HDMessageViewController::messageModel(message)); },
                                      [&] { return shown() || hinted(); }, 10000);
    // The hint ends the wait early but still counts as a failure: `came` is true for a shown
    // viewer alone.
    report("viewer, opening", picture, pause,
           shown()    ? QStringLiteral("shown at ") + sizeText(shown()->images().first())
           : hinted() ? QStringLiteral("the hint")
                      : QStringLiteral("nothing within 10 s"),
           shown() != nullptr);
    // The viewer is dismissed before the chat is popped, both without animation, so that the next
    // picture does not find this one's viewer still presented.
    if (PhotoViewerController *open = shown())
        open->dismissViewController(false);
    navigation->popToRootViewController(false);
}

// Keeps what was picked for the report. The count, not the image, tells the wait that an answer
// came, so even a null image would end it and be reported by its size.
class Picked : public ImagePickerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                            const PickedPicture &picture) override
    {
        picked = picture.originalImage;
        ++count;
        picker.dismissViewController(false);
    }
    QImage picked;
    int count = 0;
};

void album(const Picture &picture, const PicturesFolder &folder, NavigationController *navigation)
{
    // The folder is emptied for each picture. Otherwise the five files photo0.png to photo4.png of
    // the PNG round would still lie beside the five .jpg files of the next, and the picker would
    // have ten to open.
    QDir(folder.album()).removeRecursively();
    QDir().mkpath(folder.album());
    const QByteArray bytes = big_pictures::encoded(picture.size, picture.format);
    for (int i = 0; i < 5; ++i) {
        QFile file(QDir(folder.album()).filePath(QStringLiteral("photo%1.%2").arg(i).arg(QLatin1String(picture.suffix))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::exit(1);
    }
    // The picker is given a pointer to this local, so the picker must be dismissed before the
    // function returns: by the delegate once it is told of a pick, or else by the last lines.
    Picked delegate;
    auto *picker = new ImagePickerController;
    picker->setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
    picker->setDelegate(&delegate);
    // Lays the collection out first, so that cells exist to be asked for, then counts those whose
    // view has an image. An item without a cell counts as not shown. The wait calls this on every
    // pass, so its own layout work falls within the watched time.
    const auto thumbnailsShown = [&] {
        picker->collectionView()->layoutIfNeeded();
        int shown = 0;
        for (int item = 0; item < 5; ++item)
            if (CollectionViewCell *cell = picker->collectionView()->cellForItem(IndexPath{0, item}))
                shown += cell->findChild<ImageView *>()->image().isNull() ? 0 : 1;
        return shown == 5;
    };
    bench::Pause pause = longestPause([&] { navigation->presentViewController(picker, false); }, thumbnailsShown);
    report("album, opening with five", picture, pause,
           thumbnailsShown() ? QStringLiteral("five thumbnails") : QStringLiteral("thumbnails missing"),
           thumbnailsShown());
    CollectionViewCell *first = picker->collectionView()->cellForItem(IndexPath{0, 0});
    pause = longestPause([&] { view_testing::tap(first); }, [&] { return delegate.count > 0; }, 10000);
    report("album, picking one", picture, pause,
           delegate.count ? QStringLiteral("picked at ") + sizeText(delegate.picked)
                          : QStringLiteral("nothing picked within 10 s"),
           delegate.count > 0);
    // Still presented here if nothing was picked. Left up, it would stand in the way of the next
    // picture's viewer.
    if (navigation->presentedViewController())
        navigation->presentedViewController()->dismissViewController(false);
}

}  // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::Application<QApplication> app(argc, argv);
    Animation::setInstant(true);
    QTemporaryDir data;
    // Data and caches both lie in the temporary folder, so a run starts without pictures cached by
    // an earlier one, and QTemporaryDir removes them at the end.
    AppDataFolder::setPath(data.filePath(QStringLiteral("data")));
    AppCachesFolder::setPath(data.filePath(QStringLiteral("caches")));
    const PicturesFolder folder;

    QThread serverThread;
    serverThread.start();
    auto *server = new FakeOperator;
    server->moveToThread(&serverThread);
    bool listening = false;
    QDir files(data.path());
    QList<Picture> chosen;
    for (const Picture &picture : pictures)
        if (!bench::isShort() || picture.size == big_pictures::photo)
            chosen.append(picture);
    // The viewer reads these files from disk, while the rows load the same encoding over HTTP.
    for (const Picture &picture : chosen) {
        const QByteArray bytes = big_pictures::encoded(picture.size, picture.format);
        QFile file(files.filePath(QString::fromLatin1(picture.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    // The files are registered and the server set listening on its own thread. The call blocks, so
    // `chosen` and `listening` can be captured by reference and the port is known before an
    // address is built.
    QMetaObject::invokeMethod(server, [&] {
        for (const Picture &picture : chosen)
            server->serveFile(QStringLiteral("/") + QString::fromLatin1(picture.name).replace(' ', '_'),
                              big_pictures::encoded(picture.size, picture.format), "application/octet-stream");
        listening = server->listen();
    }, Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "pictures: the picture server did not start\n");
        return 1;
    }

    auto *navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    for (const Picture &picture : chosen) {
        // The same replacement as when the file was served: "48 MP JPEG" becomes /48_MP_JPEG in
        // both places. Change one and the other must follow.
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/%2")
                               .arg(server->imagePort())
                               .arg(QString::fromLatin1(picture.name).replace(' ', '_')));
        rows(picture, address);
        viewer(picture, files.filePath(QString::fromLatin1(picture.name)), navigation);
        album(picture, folder, navigation);
    }
    // Deleted on its own thread while that thread's loop still runs. After quit, this blocking
    // call would never return.
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    if (!allCame)
        std::fprintf(stderr, "pictures: a picture did not show or was not picked\n");
    return allCame ? 0 : 1;
}
