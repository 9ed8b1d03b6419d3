// A program of its own, since a case cannot let its application object go:
// a room chat sign-in still in its TLS handshake when the application object
// goes is cut off then, and no chat thread runs on into the process's exit,
// where the TLS library it uses is torn down under it.
#include "Common/AppState.h"
#include "Common/XMPPManager.h"
#include "platform/core/AppDataFolder.h"
#include "tests/fixtures/prosody/StallingTlsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

int chatThreadsRunning()
{
    int running = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "chat session")
            ++running;
    }
    return running;
}

}  // namespace

int main(int argc, char **argv)
{
    StallingTlsServer stalling;
    if (!stalling.listening())
        return 2;
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(stalling.port()));
    const QTemporaryDir data;
    {
        QCoreApplication app(argc, argv);
        AppDataFolder::setPath(data.path());
        AppState::shared()->IP = QStringLiteral("127.0.0.1");
        XMPPManager::sharedManager()->loginWithUserName(QStringLiteral("leaving"), QStringLiteral("pw"),
                                                        QStringLiteral("5"), nullptr, {});
        const QDeadlineTimer deadline(30'000);
        while (!stalling.handshakeStarted() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!stalling.handshakeStarted()) {
            std::fprintf(stderr, "the sign-in never reached the TLS handshake\n");
            return 2;
        }
        if (chatThreadsRunning() != 1) {
            std::fprintf(stderr, "the chat session's thread is not found by its name\n");
            return 2;
        }
    }
    // A thread told to end may take a moment to leave the system's list.
    const QDeadlineTimer deadline(20'000);
    while (chatThreadsRunning() && !deadline.hasExpired())
        QThread::msleep(10);
    if (const int left = chatThreadsRunning()) {
        std::fprintf(stderr, "%d chat thread(s) outlived the application object\n", left);
        return 1;
    }
    return 0;
}
