/*
 * Drives the screen where a member types a recharge amount, from opening it to the payment page or
 * a refusal. A tap on next runs through local checks, a re-check of the channel state, then the
 * order request; each test scripts the fake server's reply at one of these stages and looks at the
 * toast, the alert, the button and the top screen. The helpers share the fixture's server and
 * navigation stack, so a test that orders repeatedly must first bring the entry screen back to the
 * top. Requests pile up on the server, which is why the loops count them before each order.
 */
#include "platform/core/UserDefaults.h"
#include "platform/views/Images.h"
#include "platform/views/TextField.h"

#include <QRegularExpression>
#include "tests/wallet/RechargeTesting.h"
#include "wallet/ChatRechargeTVC.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/ChatResultVC.h"

using namespace recharge_testing;
using testing_support::waitUntil;

namespace {

class AmountEntryTest : public RechargeTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and these replies are then laid over whatever it scripted. A
        // test may replace them again later, since the last reply set for a path is the one its
        // next request should meet.
        RechargeTest::SetUp();
        server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "1250.50"}}));
        server.on("GET", payStatePath, FakeReply::json(channelList({channel(2, 20, "微信", 1, 100, 999999999, 1, 3)})));
        // The provider stays silent: the page only has to come.
        server.on("POST", providerPath, FakeReply::hang());
    }
    // The amount entry of payment id 20 among three online channels, the last of two entries of id 20 winning.
    ChatRechargeVC *openEntry(qint64 max = 999999999, qint64 resolve = 1, qint64 payType = 3)
    {
        // The four arrays are parallel, one index per channel. Payment id 20 stands at index 1 as
        // a string and at index 2 as a number, and both match. The last one wins, giving minimum
        // 100 and the max and resolve passed in; index 1 would give a minimum and maximum of 1 and
        // resolve 3.
        auto *entry = new ChatRechargeVC;
        entry->type = 20;
        entry->typeArr = {12, "20", 20};
        entry->maxArr = {3000, 1, max};
        entry->minArr = {20, 1, 100};
        entry->resolveType = {2, 3, resolve};
        entry->payType = payType;
        entry->remarkStr = QStringLiteral("说明");
        navigation->pushViewController(entry, false);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The entry is returned even if the balance did not come.
        EXPECT_TRUE(waitUntil([entry] { return entry->moneyLab->text() == QLatin1String("1250.50"); })) << "the balance";
        return entry;
    }
    // Types the amount (pastes what the number pad has no keys for) and taps next.
    void order(ChatRechargeVC *entry, const QString &amount)
    {
        ASSERT_TRUE(waitUntil([] { return overlaysLeft() == 0; }));
        // The toasts of the last try stand over the field and the button.
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        entry->czMoneyText->setText({});
        // "00100" goes in through the keys, while "12.5" is set directly because of its point.
        // Text set this way does not pass through the key-by-key input that typeInto uses.
        if (amount.contains(QRegularExpression("[^0-9]")))
            entry->czMoneyText->setText(amount);
        else
            ASSERT_TRUE(view_testing::typeInto(entry->czMoneyText, amount));
        // A fatal assertion leaves this helper but not the test that called it, so the caller
        // carries on and fails at its own next check.
        ASSERT_TRUE(view_testing::tap(entry->nextBut));
    }
    // Null unless the payment page is the top screen, so the tests also use it to tell whether an
    // order led to the page.
    ChatRechargeTVC *page() const { return qobject_cast<ChatRechargeTVC *>(navigation->topViewController()); }
    // Waits for the button to accept taps, then compares the image once. Both have to be back,
    // since a button that takes taps but still wears its busy look would mislead the member.
    static bool nextIsUsable(ChatRechargeVC *entry)
    {
        return waitUntil([entry] { return entry->nextBut->isUserInteractionEnabled(); })
               && Images::nameOf(entry->nextBut->backgroundImage()) == QLatin1String("img_wxcz_xiayibu");
    }
    static bool toastShows(const QString &text)
    {
        return waitUntil([&text] { return view_testing::findLabel(text) != nullptr; });
    }
};

}  // namespace

TEST_F(AmountEntryTest, TheScreenShowsTheChannelOfTheLastMatchingEntryAndTheBalanceWithBothHeaders)
{
    // The tokens are set before the screen opens, because opening it sends the balance request
    // whose headers are checked below.
    UserManager::sharedUser()->setSessionToken(QStringLiteral("s1"));
    UserManager::sharedUser()->setAccessToken(QStringLiteral("a1"));
    ChatRechargeVC *entry = openEntry(5000);
    EXPECT_EQ(entry->maxInt, 5000);
    EXPECT_EQ(entry->minInt, 100);
    EXPECT_EQ(entry->resolve2, 1);
    EXPECT_EQ(entry->smJin->text(), QStringLiteral("金额范围:100-5000元,推荐使用,支付后立即到账"));
    EXPECT_EQ(entry->smZhifu->text(), QStringLiteral("微信支付(扫一扫直接到账)"));
    EXPECT_EQ(entry->tishiLab->text(), QStringLiteral("微信支付(扫一扫直接到账):方便快捷,支付完成立即到账。"));
    EXPECT_EQ(entry->userLab->text(), QStringLiteral("tester"));
    ASSERT_TRUE(waitUntil([entry] { return entry->moneyLab->text() == QLatin1String("1250.50"); }));
    const RecordedRequest balance = server.requests(balancePath).first();
    EXPECT_EQ(balance.headers.value("session-token"), "10001|s1");
    EXPECT_EQ(balance.headers.value("authorization"), "Bearer a1");
    EXPECT_EQ(balance.query.queryItemValue("guid", QUrl::FullyDecoded), awkwardGuid);
    // The highest amount, 5000, has four characters, so the fifth one typed, the last 0 of 50000,
    // is not taken.
    ASSERT_TRUE(view_testing::typeInto(entry->czMoneyText, QStringLiteral("50000")));
    EXPECT_EQ(entry->czMoneyText->text(), QStringLiteral("5000")) << "as many characters as the highest amount has";
    view_testing::saveShot(QStringLiteral("recharge_amount"));

    navigation->popViewController(false);
    // Resolve 4 and 5 combined with pay type 9 have no name of their own, so the label falls back
    // to the bare word.
    for (const qint64 resolve : {4, 5}) {
        ChatRechargeVC *page = openEntry(5000, resolve, 9);
        EXPECT_EQ(page->smZhifu->text(), QStringLiteral("支付")) << "a kind without a name";
        navigation->popViewController(false);
    }
}

// Each order reaches the server as the member confirmed it, decoded on the server's side.
TEST_F(AmountEntryTest, TheOrderCarriesTheCheckedAmountExactlyAndThePageTheTextAsTyped)
{
    // "00100" is ordered as 100, while the page keeps the text as typed. 16777217 is 2^24 + 1, the
    // first whole number a 32-bit float cannot hold: passed through a float it would be ordered as
    // 16777216.
    struct Case {
        QString typed;
        QString ordered;
    } cases[] = {{"123456789", "123456789"}, {"00100", "100"}, {"16777217", "16777217"}};
    ChatRechargeVC *entry = openEntry();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Takes away the payment page of the previous round. Left on top, it would satisfy the
        // wait for a page below before the new order had been answered.
        navigation->popToViewController(entry, false);
        server.on("GET", rechargePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", 77}, {"payurl", providerAddress(server, "qr")}}));
        const int sent = int(server.requests(rechargePath).size());
        order(entry, c.typed);
        ASSERT_TRUE(server.waitForRequests(rechargePath, sent + 1));
        const RecordedRequest request = server.requests(rechargePath).last();
        EXPECT_EQ(request.query.queryItemValue("amount", QUrl::FullyDecoded), c.ordered);
        EXPECT_EQ(request.query.queryItemValue("guid", QUrl::FullyDecoded), awkwardGuid);
        EXPECT_EQ(request.query.queryItemValue("client_Ip", QUrl::FullyEncoded), clientIp);
        EXPECT_EQ(request.query.queryItemValue("payment_id"), QStringLiteral("20"));
        // The four items are the ones checked above: amount, guid, client_Ip and payment_id.
        // Anything else slipped into the order would fail here.
        EXPECT_EQ(request.query.queryItems().size(), 4);
        ASSERT_TRUE(waitUntil([this] { return page() != nullptr; }));
        EXPECT_EQ(page()->jine, c.typed);
        EXPECT_EQ(page()->dingdan, QStringLiteral("77"));
        EXPECT_EQ(page()->erweima, providerAddress(server, "qr"));
        EXPECT_EQ(page()->type, 20);
        EXPECT_EQ(page()->resolve, 1);
        EXPECT_EQ(page()->payType, 3);
        EXPECT_EQ(page()->remarkStr, QStringLiteral("说明"));
        EXPECT_EQ(UserDefaults::standard().stringForKey("orderid"), QStringLiteral("77"));
    }
}

// The field stays editable while the order is on its way; the page shows what was ordered.
TEST_F(AmountEntryTest, AnAmountTypedWhileTheOrderIsOnItsWayReachesNeitherThePageNorTheResult)
{
    ChatRechargeVC *entry = openEntry(5000);
    // The handler runs when the order has reached the server and before it is answered. That makes
    // the field change exactly between sending 100 and showing the page.
    server.on("GET", rechargePath, [this, entry](const RecordedRequest &) {
        entry->czMoneyText->setText(QStringLiteral("5000"));
        return FakeReply::json(QJsonObject{{"flag", 1}, {"result", 78}, {"payurl", providerAddress(server, "qr")}});
    });
    server.on("GET", statusPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    order(entry, QStringLiteral("100"));
    ASSERT_TRUE(waitUntil([this] { return page() != nullptr; }));
    EXPECT_EQ(server.requests(rechargePath).last().query.queryItemValue("amount"), QStringLiteral("100"));
    EXPECT_EQ(entry->czMoneyText->text(), QStringLiteral("5000"));
    EXPECT_EQ(page()->jine, QStringLiteral("100"));
    EXPECT_EQ(page()->jineLab->text(), QStringLiteral("充值金额: 100 元"));
    // Kept in a variable because page() turns null as soon as another screen is on top. The wait
    // below compares against this pointer to see that the result has arrived.
    ChatRechargeTVC *payment = page();
    page()->requestData();
    ASSERT_TRUE(waitUntil([this, payment] { return navigation->topViewController() != payment; }));
    auto *result = qobject_cast<ChatResultVC *>(navigation->topViewController());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->moneyStr, QStringLiteral("充值金额 100 元"));
}

TEST_F(AmountEntryTest, ARefusedAmountSendsNothingAndTheToastShowsTheLatestReason)
{
    ChatRechargeVC *entry = openEntry(5000);
    // 99 is one below the channel's minimum of 100, and 12.5 lies below it too but is refused for
    // not being a whole number, so that check comes before the range.
    order(entry, QStringLiteral("99"));
    EXPECT_TRUE(toastShows(QStringLiteral("充值金额最低100元")));
    order(entry, QStringLiteral("12.5"));
    EXPECT_TRUE(toastShows(QStringLiteral("请输入整数存款金额")));
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("充值金额最低100元")));
    // The amount that follows, 100, is valid, so the refusal has to come from the missing network.
    AppState::shared()->networkStatus = QStringLiteral("NotReachable");
    order(entry, QStringLiteral("100"));
    EXPECT_TRUE(toastShows(QStringLiteral("无网络，无法支付")));
    // Comes before the list is read, so that a request still on its way cannot be missed by
    // looking too early.
    EXPECT_TRUE(testing_support::requestsAnswered()) << "nothing is asked without a network";
    EXPECT_TRUE(server.requests(payStatePath).isEmpty());
    EXPECT_TRUE(nextIsUsable(entry));
}

TEST_F(AmountEntryTest, RechargeFlagsOrderOnlyOnANonNegativeFlagOtherThanZeroAndTheButtonAlwaysComesBack)
{
    // An order number is stored on a positive flag even when no page can follow: R1 has an empty
    // payurl and R2 none, and both leave an order id beside the failure toast. Flags -1 and "-2"
    // store nothing although they carry a result and an address. A flag of 0 gives an alert if
    // there is a message and the toast if it is empty; numbers and strings are read alike.
    struct Case {
        QJsonObject reply;
        QString toast;
        QString alert;
        bool stored;
        bool pushed;
    } cases[] = {
        {{{"flag", 0}, {"msg", "今日充值次数已满"}}, {}, "今日充值次数已满", false, false},
        {{{"flag", "0"}, {"msg", ""}}, "请求失败", {}, false, false},
        {{{"flag", 1}, {"result", "R1"}, {"payurl", ""}}, "请求失败", {}, true, false},
        {{{"flag", 1}, {"result", "R2"}}, "请求失败", {}, true, false},
        {{{"flag", 1}, {"result", "R3"}, {"payurl", "http://127.0.0.1:1/pay"}}, {}, {}, true, true},
        {{{"flag", -1}, {"result", "R4"}, {"payurl", "http://127.0.0.1:1/pay"}}, "请求失败", {}, false, false},
        {{{"flag", "-2"}, {"result", "R5"}, {"payurl", "http://127.0.0.1:1/pay"}}, "请求失败", {}, false, false},
    };
    ChatRechargeVC *entry = openEntry(5000);
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.reply).toJson(QJsonDocument::Compact).toStdString());
        navigation->popToViewController(entry, false);
        Common::unShowLoginSuccView();
        // Without this, the id stored by an earlier row would make a row that stores nothing look
        // as if it had.
        UserDefaults::standard().removeObject("orderid");
        server.on("GET", rechargePath, FakeReply::json(c.reply));
        const int sent = int(server.requests(rechargePath).size());
        order(entry, QStringLiteral("100"));
        ASSERT_TRUE(server.waitForRequests(rechargePath, sent + 1));
        // The button is busy while an order is out, so waiting for it also waits for the reply to
        // be handled. The checks of the stored id and of the page below read their values once,
        // without a wait of their own.
        EXPECT_TRUE(nextIsUsable(entry));
        if (!c.toast.isEmpty())
            EXPECT_TRUE(toastShows(c.toast));
        if (c.alert.isEmpty())
            EXPECT_TRUE(shownAlertTexts().isEmpty());
        else
            EXPECT_TRUE(alertShows(c.alert));
        EXPECT_EQ(UserDefaults::standard().contains("orderid"), c.stored);
        EXPECT_EQ(page() != nullptr, c.pushed);
        if (!c.alert.isEmpty()) {
            // OK drops the entry screen from the stack, so the old pointer is of no more use and
            // the remaining rows need a newly opened screen.
            pressAlertOk();
            EXPECT_TRUE(waitUntil([this] { return navigation->topViewController() == root; })) << "its OK goes back to the hub";
            entry = openEntry(5000);
        }
    }
}

TEST_F(AmountEntryTest, TheReCheckGivesTheButtonBackOnAClosedChannelAFailureAndAnyFlagOtherThanOne)
{
    // The first reply lists a channel, but with id 21 instead of 20, which counts as closed. The
    // others are a refusal with a message, a negative flag without one, and a connection dropped
    // with no answer.
    struct Case {
        FakeReply reply;
        bool closedAlert;
    } cases[] = {
        {FakeReply::json(channelList({channel(2, 21, "别的", 1, 1, 9, 1, 3)})), true},
        {FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "系统维护"}}), false},
        {FakeReply::json(QJsonObject{{"flag", -2}}), false},
        {FakeReply::drop(), false},
    };
    ChatRechargeVC *entry = openEntry(5000);
    for (const Case &c : cases) {
        // Replaced after the screen is open, so it is the re-check made by next that meets this
        // reply.
        server.on("GET", payStatePath, c.reply);
        const int sent = int(server.requests(payStatePath).size());
        order(entry, QStringLiteral("100"));
        EXPECT_FALSE(entry->nextBut->isUserInteractionEnabled()) << "busy while the re-check is out";
        ASSERT_TRUE(server.waitForRequests(payStatePath, sent + 1));
        if (c.closedAlert) {
            ASSERT_TRUE(alertShows(QStringLiteral("此充值方式已关闭,请返回选择其他充值方式")));
            // The closed channel keeps the button busy while its alert stands, and OK gives it
            // back. In the other three cases it comes back without a tap.
            EXPECT_FALSE(entry->nextBut->isUserInteractionEnabled());
            pressAlertOk();
        }
        EXPECT_TRUE(nextIsUsable(entry));
        // The order is sent after the re-check has passed, so after any of these replies, and over
        // all rounds together, none may have gone out.
        EXPECT_TRUE(server.requests(rechargePath).isEmpty());
        EXPECT_EQ(navigation->topViewController(), entry);
    }
}
