// The customer-service client's messages without a screen: how long a page of
// a store of 10,000 takes (the newest, then 100 older ones), and how long an
// agent's message takes from the desk's socket to the main thread's delegate,
// against prosody and its service desk. Prints lines that begin
// "service messages:".
#include "bench/BenchSupport.h"
#include "platform/chat/SqliteDatabase.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/ServiceMessageStore.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int storedCount = bench::size(10000, 500);
// Pages must not run past the store's start: 10 + 100 × 10 = 1,010 rows of 10,000, or 10 + 5 × 10
// = 60 of 500. Raising this count without the store's makes measurePages fail on a short page.
const int olderPages = bench::size(100, 5);
const int arrivals = bench::size(20, 3);
const QString &service = ServiceDesk::serviceAccount;

// Sorts its own copy, so the caller's order is kept. Twenty values at 50 percent give index 10,
// the eleventh smallest; at 100 percent the index 20 is clamped to 19, the largest. An empty
// vector gives 0.
double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// Counts messages, not calls, because one call may carry several.
struct Arrivals : CustomerServiceClient::ChatManagerDelegate {
    void messagesDidReceive(const QList<CustomerServiceClient::Message> &messages) override { count += messages.size(); }
    qsizetype count = 0;
};

// Pages of ten from a store of `storedCount`; false when a page came short.
bool measurePages(const QString &folder)
{
    const QString path = folder + QStringLiteral("/store.sqlite");
    // Constructed before the insert below, which relies on the message table being there already.
    ServiceMessageStore store(path);
    {
        // The inner scope ends this second connection object before any page is timed.
        SqliteDatabase db(path);
        // One statement fills the store: the recursion starts at 0 and adds one while i is below
        // storedCount - 1, so 10,000 rows run from m0 to m9999. Timestamps lie 1,000 apart, so no
        // two are equal. The two placeholders are the conversation and the sender, both the
        // service account.
        db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO message (owner, id, conversation, sender, recipient, direction, timestamp, "
                              "status, kind, body, ext) SELECT 'visitor', 'm' || i, ?, ?, 'visitor', 1, "
                              "1700000000000 + i * 1000, 2, 1, json_object('text', CAST(i AS TEXT)), '{}' FROM n")
                   .arg(storedCount - 1),
               {service, service});
    }
    QElapsedTimer timer;
    timer.start();
    // An empty message id asks for the newest page.
    auto page = store.page(QStringLiteral("visitor"), service, {}, 10);
    const double newestMs = timer.nsecsElapsed() / 1e6;
    if (!page || page->size() != 10)
        return false;
    std::vector<double> olderUs;
    for (int i = 0; i < olderPages; ++i) {
        // The cursor for the next page is copied out before the page is overwritten, and before
        // the clock restarts.
        const QString before = page->first().messageId;
        timer.restart();
        page = store.page(QStringLiteral("visitor"), service, before, 10);
        olderUs.push_back(timer.nsecsElapsed() / 1e3);
        if (!page || page->size() != 10)
            return false;
    }
    std::printf("service messages: newest page of %d %.2f ms; older pages median %.0f µs, 99th percentile %.0f µs\n",
                storedCount, newestMs, percentile(olderUs, 50), percentile(olderUs, 99));
    return true;
}

// From the desk's write to the delegate, `arrivals` times; false when one did not come.
bool measureArrivals(const ProsodyFixture &server)
{
    const ServiceDesk desk(server.adminPort());
    CustomerServiceClient &client = CustomerServiceClient::shared();
    client.initializeSDK(ServiceDesk::clientOptions(server));
    // The process id keeps the account name apart from that of another run.
    const QString visitor = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    client.registerUser(visitor, QStringLiteral("pw"));
    // A null result means the login succeeded.
    if (!client.login(visitor, QStringLiteral("pw")).isNull())
        return false;
    Arrivals delegate;
    client.addChatManagerDelegate(&delegate);
    std::vector<double> latencies;
    for (int i = 0; i < arrivals; ++i) {
        if (!desk.write({{"to", visitor}, {"kind", 1}, {"body", QStringLiteral("第%1条").arg(i)}}))
            return false;
        QElapsedTimer timer;
        timer.start();  // the desk's answer comes after it has written to the socket
        // The count adds up over the rounds, so round i waits for i + 1 messages in all, each with
        // its own limit of ten seconds. Processing events here lets the delegate be called on this
        // thread.
        while (delegate.count < i + 1 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (delegate.count < i + 1)
            return false;
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The delegate is a local object, so it is taken off the shared client before it goes out of
    // scope.
    client.removeChatManagerDelegate(&delegate);
    std::printf("service messages: desk to delegate median %.1f ms, slowest %.1f ms of %d\n", percentile(latencies, 50),
                percentile(latencies, 100), arrivals);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // Line buffering brings each result out as it is printed, even into a pipe, and keeps it in
    // order with the messages on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Application<QCoreApplication> app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    // Runs before the chat server is started, so that the server's work does not disturb the page
    // times.
    if (!measurePages(data.path())) {
        std::fprintf(stderr, "service messages: a page came short\n");
        return 1;
    }
    ProsodyFixture server(QStringLiteral("10.0.0.8"));
    if (!server.isRunning()) {
        std::fprintf(stderr, "service messages: no chat server\n%s\n", qPrintable(server.log()));
        return 1;
    }
    if (!measureArrivals(server)) {
        std::fprintf(stderr, "service messages: an agent's message did not arrive\n");
        return 1;
    }
    return 0;
}
