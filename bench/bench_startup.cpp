// Start-up time: from process start to the first painted frame of the
// four-tab root on an X display (Qt's xcb platform), against the fake
// operator, beside a bare Qt window of the same size that draws the four tab
// names (bare_window, a program of its own). The benchmark serves the fake
// operator and starts the app (startup_app, built from the app's library
// alone) and the bare window one after the other, in pairs whose order
// alternates; each child writes a line with its CPU time so far when its first
// frame has painted. Needs a display: scripts/bench runs it under scripts/on-display.
#include "bench/BenchSupport.h"
#include "bench/FirstPaint.h"
#include "tests/fixtures/FakeOperator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A child's resident memory at one moment, in MB: its own (anonymous), the
// files it maps (libraries, fonts), the memory it shares with the display
// (the window's pixels), and the peak so far.
struct Memory {
    double own = 0;
    double files = 0;
    double shared = 0;
    double peak = 0;

    double resident() const { return own + files + shared; }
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
        else if (line.startsWith("RssShmem:"))
            memory.shared = megabytes(line);
        else if (line.startsWith("VmHWM:"))
            memory.peak = megabytes(line);
    }
    return memory;
}

struct Start {
    double milliseconds = -1;
    double cpuMs = -1;  // to the first frame, as the child read it
    Memory atFirstFrame;
    Memory settled;
};

// A child started as a launcher starts a program: spawned, not forked from
// this process, whose copy a forked child would spend its first milliseconds
// of CPU undoing. Its output comes through a pipe; what it writes to its
// error channel is dropped. Killed when it goes.
class Child {
public:
    Child(const QString &program, const QStringList &arguments)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        QList<QByteArray> words{QFile::encodeName(program)};
        for (const QString &argument : arguments)
            words << argument.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        m_output = pipe[0];
    }
    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    pid_t pid() const { return m_pid; }
    int output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

// From starting a child to its first frame; milliseconds -1 on failure.
Start timeOneStart(const QString &program, const QStringList &arguments = {})
{
    QEventLoop loop;
    QElapsedTimer clock;
    Start start;
    QByteArray output;
    clock.start();
    // The app keeps looking up its public address; that is not start-up, so
    // the child is stopped once it has settled.
    const Child child(program, arguments);
    if (child.pid() <= 0)
        return start;
    QSocketNotifier readable(child.output(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char bytes[4096];
        const ssize_t got = ::read(child.output(), bytes, sizeof bytes);
        if (got <= 0) {
            readable.setEnabled(false);
            if (start.milliseconds < 0)
                loop.quit();  // it ended before its first frame
            return;
        }
        output.append(bytes, got);
        const qsizetype at = output.indexOf(FirstPaint::line);
        const qsizetype end = output.indexOf('\n', at);
        if (at >= 0 && end > at && start.milliseconds < 0) {
            start.milliseconds = clock.nsecsElapsed() / 1e6;
            const qsizetype from = at + qsizetype(qstrlen(FirstPaint::line));
            bool read = false;
            const double cpuMs = output.mid(from, end - from).toDouble(&read);
            start.cpuMs = read ? cpuMs : -1;
            start.atFirstFrame = memoryOf(child.pid());
            QTimer::singleShot(FirstPaint::settleMs, &loop, [&] {
                start.settled = memoryOf(child.pid());
                loop.quit();
            });
        }
    });
    QTimer::singleShot(10000 + FirstPaint::settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (start.settled.peak == 0 || start.cpuMs < 0)
        start.milliseconds = -1;
    return start;
}

// The value below which `fraction` of `values` lie (nearest rank).
double quantile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, qsizetype(fraction * values.size()))];
}

double median(const QList<double> &values) { return quantile(values, 0.5); }

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: needs an X display (scripts/bench runs it under scripts/on-display)\n");
        return 1;
    }
    // Both children open their windows on that display, as a member's app does.
    qputenv("QT_QPA_PLATFORM", "xcb");
    FakeOperator server;
    if (!server.listen()) {
        std::fprintf(stderr, "bench_startup: the fake operator cannot listen\n");
        return 1;
    }
    server.on("GET", QStringLiteral("/api/user/getconfig"), FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 0}}));
    server.on("GET", QStringLiteral("/api/user/GetAppVersion"),
              FakeReply::json(QJsonObject{{"flag", 1}, {"ios_version", "1.0"}}));
    server.useAsServer();

    const QString folder = QCoreApplication::applicationDirPath();
    const int runs = bench::size(20, 3);
    QList<Start> appStarts, bareStarts;
    for (int i = 0; i < runs; ++i) {
        // Every start is a first launch: no settings, no picture kept.
        const QTemporaryDir data, caches;
        const QString keychainService = QStringLiteral("Tavoran-bench-%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        const auto startApp = [&] {
            return timeOneStart(folder + QStringLiteral("/startup_app"), {data.path(), caches.path(), keychainService});
        };
        const auto startBare = [&] { return timeOneStart(folder + QStringLiteral("/bare_window")); };
        // Every other pair starts the bare window first, so that neither
        // child always follows the other's exit.
        Start app, bare;
        if (i % 2 == 0) {
            app = startApp();
            bare = startBare();
        } else {
            bare = startBare();
            app = startApp();
        }
        if (app.milliseconds < 0 || bare.milliseconds < 0) {
            std::fprintf(stderr, "bench_startup: run %d painted no frame\n", i + 1);
            return 1;
        }
        appStarts << app;
        bareStarts << bare;
    }
    // A figure of every start, and the median of the app's over the bare
    // window's beside the median of each pair's ratio (a pair ran side by
    // side, under the same load).
    const auto values = [](const QList<Start> &starts, const std::function<double(const Start &)> &of) {
        QList<double> figures;
        for (const Start &start : starts)
            figures << of(start);
        return figures;
    };
    const auto compare = [&](const char *what, const char *unit, const std::function<double(const Start &)> &of) {
        const QList<double> app = values(appStarts, of), bare = values(bareStarts, of);
        QList<double> ratios;
        for (qsizetype i = 0; i < app.size(); ++i)
            ratios << app[i] / bare[i];
        std::printf("bench_startup: %s, %d pairs: app median %.1f %s (min %.1f, max %.1f), bare window %.1f %s; "
                    "median of pair ratios %.2f (quartiles %.2f-%.2f), ratio of medians %.2f\n",
                    what, runs, median(app), unit, *std::min_element(app.begin(), app.end()),
                    *std::max_element(app.begin(), app.end()), median(bare), unit, median(ratios),
                    quantile(ratios, 0.25), quantile(ratios, 0.75), median(app) / median(bare));
    };
    compare("process start to first frame of the tab root (aim: ratio 1.3)", "ms",
            [](const Start &start) { return start.milliseconds; });
    compare("CPU to the first frame, every thread (aim: ratio 1.3)", "ms", [](const Start &start) { return start.cpuMs; });
    const auto report = [&](const char *moment, Memory Start::*at) {
        const auto of = [at](const QList<Start> &starts, double Memory::*kind) {
            QList<double> figures;
            for (const Start &start : starts)
                figures << start.*at.*kind;
            return median(figures);
        };
        std::printf("bench_startup: memory %s: app %.1f MB own + %.1f MB mapped files + %.1f MB shared (peak %.1f MB); "
                    "bare window %.1f MB own + %.1f MB mapped files + %.1f MB shared (peak %.1f MB)\n",
                    moment, of(appStarts, &Memory::own), of(appStarts, &Memory::files), of(appStarts, &Memory::shared),
                    of(appStarts, &Memory::peak), of(bareStarts, &Memory::own), of(bareStarts, &Memory::files),
                    of(bareStarts, &Memory::shared), of(bareStarts, &Memory::peak));
        compare(QByteArray("resident memory ").append(moment).constData(), "MB",
                [at](const Start &start) { return (start.*at).resident(); });
    };
    report("at the first frame", &Start::atFirstFrame);
    report("settled, 5 s on (aim: ratio 1.5)", &Start::settled);
    return 0;
}
