// The transport service chat with a stored conversation of 2,000 messages:
// how long from the push until its last row is laid out, how long one
// message takes to reach the store (the whole conversation rewritten), and
// the time per frame while the list scrolls. Prints lines that begin
// "transport service chat:".
#include "Common/AppState.h"
#include "bench/BenchSupport.h"
#include "Common/UserManager.h"
#include "customer_service/KeFuConversationStore.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The seeding loop, the wait for the last row and the wait for the stored reply all use this
// count, so changing it here keeps them in step.
const int storedCount = bench::size(2000, 200);

// Builds the array in the form the store keeps: each message is passed through
// KeFuConversationStore::archive, so main can write the result straight to UserDefaults.
QVariantList storedConversation()
{
    QVariantList items;
    for (int i = 0; i < storedCount; ++i) {
        // Every third message is the member's own (i = 2, 5, 8 and so on), which gives 666 of
        // 2,000 and mixes both kinds of row in the list.
        const bool own = i % 3 == 2;
        MessageModel model = MessageModel::initWithModel({
            {QStringLiteral("desc"), own ? QStringLiteral("第%1条，我的充值还没到账[笑1]").arg(i)
                                         : QStringLiteral("您好，第%1条回复：请提供订单号，我们马上为您查询。").arg(i)},
            {QStringLiteral("time"), QString::number(1772337600 + i)},
            {QStringLiteral("person"), own},
            {QStringLiteral("name"), own ? QStringLiteral("小明") : QStringLiteral("客服")},
            {QStringLiteral("type"), QStringLiteral("message")},
        });
        items.append(KeFuConversationStore::archive({model, false, 0}));
    }
    return items;
}

// Runs the event loop until `done`; the milliseconds it took.
double waitMs(const char *what, const std::function<bool()> &done)
{
    return bench::waitMs("transport service chat", what, done);
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is built, so this has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAVORAN_CHAT_PORT", "1");  // no chat server: the screen alone
    bench::Application<QApplication> app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    AppState::shared()->IP = QStringLiteral("127.0.0.1");
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    UserManager::sharedUser()->setSource_type(QStringLiteral("0"));
    // The key is made from the same member id that UserManager was given above; the chat is
    // expected to find the seeded conversation under it.
    const QString key = KeFuConversationStore::keyFor(QStringLiteral("10001"));
    UserDefaults::standard().setArray(key, storedConversation());

    auto *navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    // Lets the first showing of the window finish, so that its cost stays out of the opening time.
    bench::runFor(1000);

    auto *chat = new KeFuViewController;
    QElapsedTimer opening;
    opening.start();
    navigation->pushViewController(chat, false);
    // Three conditions in order: the list exists, the model holds every stored message, and the
    // last row (1,999 of 2,000, counted from zero) has a cell. The null check must come first, as
    // the lambda may run before the list is there.
    waitMs("the stored rows", [chat] {
        TableView *list = chat->chatTableView();
        return list && chat->arrModelData().size() == storedCount && list->cellForRow({0, storedCount - 1});
    });
    std::printf("transport service chat: open %.0f ms\n", opening.nsecsElapsed() / 1e6);

    MessageModel reply;
    reply.setMessageTo(QStringLiteral("kefu01"));  // the built-in desk agent
    reply.setMessageContent(QStringLiteral("还有其他问题吗？"));
    QElapsedTimer storing;
    storing.start();
    // Hands the message directly to the controller, so the time holds no network.
    chat->accepNewMeassge(reply);
    // Each check reads the whole array back from UserDefaults, so the printed time includes that
    // reading too.
    waitMs("the reply stored", [&] { return UserDefaults::standard().arrayForKey(key).size() == storedCount + 1; });
    std::printf("transport service chat: store %.0f ms\n", storing.nsecsElapsed() / 1e6);

    TableView *list = chat->chatTableView();
    std::vector<double> frames;
    // Scrolls from the current offset towards the top in steps of 40, for at most 600 frames. A
    // list already at offset 0 gives no frames, hence the empty check before printing.
    for (qreal y = list->contentOffset().y(); y > 0 && frames.size() < 600; y -= 40) {
        QElapsedTimer frame;
        frame.start();
        list->setContentOffset(QPointF(0, y));
        Window::key()->repaint();
        frames.push_back(frame.nsecsElapsed() / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    // With 600 frames the index is 594; with 100 or fewer it is the last one, so p99 equals the
    // maximum.
    if (!frames.empty())
        std::printf("transport service chat: scroll frame p99 %.1f ms, max %.1f ms over %zu frames\n",
                    frames[frames.size() * 99 / 100], frames.back(), frames.size());
    std::fflush(stdout);
    return 0;
}
