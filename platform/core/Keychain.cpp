#include "platform/core/Keychain.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QMutex>
#include <QTimer>

namespace {

QMutex serviceMutex;
QString serviceName = QStringLiteral("Tavoran");

// Starts the job and waits for it without blocking the event loop's other work.
bool runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job->error() == QKeychain::NoError;
}

}  // namespace

namespace Keychain {

QString service()
{
    QMutexLocker lock(&serviceMutex);
    return serviceName;
}

void setService(const QString &name)
{
    QMutexLocker lock(&serviceMutex);
    serviceName = name;
}

bool setPassword(const QString &account, const QString &secret)
{
    QKeychain::WritePasswordJob job(service());
    job.setKey(account);
    job.setTextData(secret);
    const bool ok = runJob(&job);
    if (!ok)
        qWarning("keychain: could not store the item for %s: %s", qPrintable(account),
                 qPrintable(job.errorString()));
    return ok;
}

std::optional<QString> password(const QString &account)
{
    QKeychain::ReadPasswordJob job(service());
    job.setKey(account);
    if (!runJob(&job))
        return std::nullopt;
    return job.textData();
}

bool remove(const QString &account)
{
    QKeychain::DeletePasswordJob job(service());
    job.setKey(account);
    return runJob(&job) || job.error() == QKeychain::EntryNotFound;
}

}  // namespace Keychain
