/*
 * Points the app's shared stores at a new place for each test case and puts them back afterwards.
 * The constructor sets the process-wide folders and keychain service; OnTestStart saves the
 * environment and moves to a numbered set, and OnTestEnd undoes both. With process folder /tmp/x,
 * the third case gets /tmp/x/case-3 and /tmp/x/case-3-caches.
 */
#include "tests/support/FreshStart.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Clock.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void restoreEnvironment(const QProcessEnvironment &saved)
{
    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    for (const QString &name : now.keys()) {
        // Variables the case added go first; the second pass writes back those it changed or
        // removed.
        if (!saved.contains(name))
            qunsetenv(qPrintable(name));
    }
    for (const QString &name : saved.keys()) {
        if (!now.contains(name) || now.value(name) != saved.value(name))
            qputenv(qPrintable(name), saved.value(name).toLocal8Bit());
    }
}

}  // namespace

FreshStart::FreshStart(const QString &processFolder)
    : m_processFolder(processFolder),
      m_processCaches(QDir(processFolder).filePath(QStringLiteral("caches"))),
      m_processService(QStringLiteral("Tavoran-test-%1").arg(QCoreApplication::applicationPid()))
{
    use(m_processFolder, m_processCaches, m_processService);
}

void FreshStart::OnTestStart(const ::testing::TestInfo &)
{
    m_environment = QProcessEnvironment::systemEnvironment();
    // The count runs on through repeats, so a case run twice does not meet its earlier folder.
    ++m_started;
    const QString folder = QDir(m_processFolder).filePath(QStringLiteral("case-%1").arg(m_started));
    use(folder, folder + QStringLiteral("-caches"), QStringLiteral("%1-%2").arg(m_processService).arg(m_started));
}

void FreshStart::OnTestEnd(const ::testing::TestInfo &)
{
    // What the case let go of goes now, under the case's folder and settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::setSource({});
    Random::setSource({});
    restoreEnvironment(m_environment);
    use(m_processFolder, m_processCaches, m_processService);
}

void FreshStart::use(const QString &dataFolder, const QString &cachesFolder, const QString &keychainService)
{
    AppDataFolder::setPath(dataFolder);
    AppCachesFolder::setPath(cachesFolder);
    // Reloaded after the path changes, or the defaults in memory would still be those of the
    // earlier folder.
    UserDefaults::standard().reload();
    Keychain::setService(keychainService);
}
