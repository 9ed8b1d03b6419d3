// Start-up time: from process start to the first painted frame of the
// four-tab root, headless, against the fake operator. The benchmark serves
// the fake operator and starts itself again as the app; the app writes a
// line when the tab root has painted its first frame.
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "tests/fixtures/FakeOperator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const childFlag = "--app";
const QByteArray paintedLine = "painted\n";

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint has finished.
            QTimer::singleShot(0, [] {
                std::fwrite(paintedLine.constData(), 1, size_t(paintedLine.size()), stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

int runApp(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    FirstPaint firstPaint;
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    AppDelegate::shared()->customTabBar()->view()->installEventFilter(&firstPaint);
    return app.exec();
}

// Milliseconds from starting the app process to its first frame; -1 on failure.
double timeOneStart(const QString &program)
{
    QProcess child;
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = -1;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (child.readAllStandardOutput().contains(paintedLine)) {
            elapsed = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    clock.start();
    child.start(program, {QString::fromLatin1(childFlag)});
    loop.exec();
    // The app keeps looking up its public address; that is not start-up.
    child.kill();
    child.waitForFinished();
    return elapsed;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childFlag) == 0)
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    FakeOperator server;
    if (!server.listen()) {
        std::fprintf(stderr, "bench_startup: the fake operator cannot listen\n");
        return 1;
    }
    server.on("GET", QStringLiteral("/api/user/getconfig"), FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 0}}));
    server.on("GET", QStringLiteral("/api/user/GetAppVersion"),
              FakeReply::json(QJsonObject{{"flag", 1}, {"ios_version", "1.0"}}));
    server.useAsServer();

    const int runs = 15;
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneStart(QCoreApplication::applicationFilePath());
        if (ms < 0) {
            std::fprintf(stderr, "bench_startup: run %d painted no frame\n", i + 1);
            return 1;
        }
        times << ms;
    }
    std::sort(times.begin(), times.end());
    std::printf("bench_startup: process start to first frame of the tab root, %d runs: "
                "min %.1f ms, median %.1f ms, max %.1f ms (aim: 150 ms)\n",
                runs, times.first(), times[runs / 2], times.last());
    return 0;
}
