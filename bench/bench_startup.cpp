// Start-up time: from process start to the first painted frame of the
// four-tab root, headless, against the fake operator, beside a bare Qt window
// of the same size with one CJK label (bench_bare_window, a program of its
// own). The benchmark serves the fake operator and starts, alternately,
// itself again as the app and the bare window; each child writes a line when
// its first frame has painted.
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "bench/BenchSupport.h"
#include "bench/FirstPaint.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "tests/fixtures/FakeOperator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const appFlag = "--app";


int runApp(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the app does.
    AppDelegate::prepareLaunch();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    QTemporaryDir caches;  // every start finds no picture kept
    AppCachesFolder::setPath(caches.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    FirstPaint firstPaint;
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    AppDelegate::shared()->customTabBar()->view()->installEventFilter(&firstPaint);
    return app.exec();
}

// How long after its first frame a child is taken to have settled: the
// work deferred past the first frame has run.
constexpr int settleMs = 1000;

// A child's resident memory at one moment, in MB: its own (anonymous) and
// the files it maps (libraries, fonts), and the peak so far.
struct Memory {
    double own = 0;
    double files = 0;
    double peak = 0;
};

Memory memoryOf(qint64 pid)
{
    Memory memory;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    const auto megabytes = [](const QByteArray &line) { return line.split(':').value(1).trimmed().split(' ').value(0).toDouble() / 1024; };
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            memory.own = megabytes(line);
        else if (line.startsWith("RssFile:"))
            memory.files = megabytes(line);
        else if (line.startsWith("VmHWM:"))
            memory.peak = megabytes(line);
    }
    return memory;
}

struct Start {
    double milliseconds = -1;
    Memory atFirstFrame;
    Memory settled;
};

// From starting a child to its first frame; milliseconds -1 on failure.
Start timeOneStart(const QString &program, const QStringList &arguments = {})
{
    QProcess child;
    QEventLoop loop;
    QElapsedTimer clock;
    Start start;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (child.readAllStandardOutput().contains(QByteArray(FirstPaint::line))) {
            start.milliseconds = clock.nsecsElapsed() / 1e6;
            start.atFirstFrame = memoryOf(child.processId());
            QTimer::singleShot(settleMs, &loop, [&] {
                start.settled = memoryOf(child.processId());
                loop.quit();
            });
        }
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000 + settleMs, &loop, &QEventLoop::quit);
    clock.start();
    child.start(program, arguments);
    loop.exec();
    if (start.settled.peak == 0)
        start.milliseconds = -1;
    // The app keeps looking up its public address; that is not start-up.
    child.kill();
    child.waitForFinished();
    return start;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], appFlag) == 0)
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

    const QString bareWindow = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_window");
    const int runs = bench::size(20, 3);
    QList<double> appTimes, bareTimes;
    QList<Start> appStarts, bareStarts;
    for (int i = 0; i < runs; ++i) {
        const Start app = timeOneStart(QCoreApplication::applicationFilePath(), {QString::fromLatin1(appFlag)});
        const Start bare = timeOneStart(bareWindow);
        if (app.milliseconds < 0 || bare.milliseconds < 0) {
            std::fprintf(stderr, "bench_startup: run %d painted no frame\n", i + 1);
            return 1;
        }
        appTimes << app.milliseconds;
        bareTimes << bare.milliseconds;
        appStarts << app;
        bareStarts << bare;
    }
    std::sort(appTimes.begin(), appTimes.end());
    std::printf("bench_startup: process start to first frame of the tab root, %d runs: "
                "min %.1f ms, median %.1f ms, max %.1f ms (aim: 150 ms)\n",
                runs, appTimes.first(), median(appTimes), appTimes.last());
    std::printf("bench_startup: bare window with one label: median %.1f ms; "
                "ratio app/bare %.2f (aim: 1.3, never over 1.5)\n",
                median(bareTimes), median(appTimes) / median(bareTimes));
    const auto report = [](const char *moment, const QList<Start> &app, const QList<Start> &bare, Memory Start::*at) {
        const auto of = [at](const QList<Start> &starts, double Memory::*kind) {
            QList<double> values;
            for (const Start &start : starts)
                values << start.*at.*kind;
            return median(values);
        };
        std::printf("bench_startup: memory %s: app %.1f MB own + %.1f MB mapped files (peak %.1f MB); "
                    "bare window %.1f MB own + %.1f MB mapped files (peak %.1f MB)\n",
                    moment, of(app, &Memory::own), of(app, &Memory::files), of(app, &Memory::peak),
                    of(bare, &Memory::own), of(bare, &Memory::files), of(bare, &Memory::peak));
    };
    report("at the first frame", appStarts, bareStarts, &Start::atFirstFrame);
    report("settled, 1 s on", appStarts, bareStarts, &Start::settled);
    return 0;
}
