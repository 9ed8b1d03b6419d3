/*
 * Drives the offline receiving-account list against a fake server and checks what it asks for,
 * shows and opens. A test puts accounts or a canned reply behind the bank-list path, pushes a
 * XianTableView, lets the work settle, then compares recorded requests with rows, hint text and
 * footer state. Accounts are stored by payment kind, and that same number goes into the list as
 * payType and out again as ctype. The tests loop over cases on one navigation stack, so a case has
 * to pop what it pushed before the next begins.
 */
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/wallet/OfflineTesting.h"
#include "wallet/XianBankCell.h"
#include "wallet/XianTableView.h"
#include "wallet/XianWeiCell.h"
#include "wallet/XianxiaPayVC.h"
#include "wallet/XxyinlianVC.h"

namespace {

// The id is padded to five digits, so id 7 gives the card number 6222021202041200007. Rows made
// from different ids can therefore be told apart while bank, holder and branch stay the same.
QJsonObject bank(int id)
{
    return OfflineWalletDesk::bankAccount(id, QStringLiteral("中国工商银行"), QStringLiteral("王建国"),
                                          QStringLiteral("62220212020412%1").arg(id, 5, 10, QLatin1Char('0')),
                                          QStringLiteral("杭州西湖支行"));
}
QJsonObject wallet(int id)
{
    return OfflineWalletDesk::walletAccount(id, QStringLiteral("张丽"), QStringLiteral("pay%1@example.com").arg(id),
                                            QStringLiteral("/qr/%1.png").arg(id));
}

class ReceivingAccountsTest : public OfflineWalletTest {
protected:
    // The kind and both limits are set before the list is opened, since its first request already
    // carries the kind. The default limits serve tests that do not look at them.
    XianTableView *openList(int payType, double max = 50000, double min = 100)
    {
        auto *list = new XianTableView;
        list->payType = payType;
        list->max = max;
        list->min = min;
        return open(list);
    }
    void pullUp(XianTableView *list)
    {
        list->refreshFooter->beginRefreshing();
        settle();
    }
    // A hidden label reads as an empty string whatever text it still holds, so a comparison with a
    // hint also proves that the hint is visible.
    static QString shownHint(const XianTableView *list)
    {
        return view_testing::isShown(list->tishiLab) ? list->tishiLab->text() : QString();
    }
};

}  // namespace

TEST_F(ReceivingAccountsTest, EachKindListsItsAccountsAndOpensItsForm)
{
    struct Kind {
        int payType;
        QString title;
        bool bankRows;
        bool bankForm;  // else the wallet form, or none for an unknown kind
        bool opens;
    };
    // Kinds 0 and 8 sit just outside the named range 1 to 7. They still list wallet rows under the
    // bare title, but a tap on them leads nowhere.
    const QList<Kind> kinds{{1, "银联支付", true, true, true},      {2, "支付宝支付", false, false, true},
                            {3, "微信支付", false, false, true},    {4, "QQ支付", false, false, true},
                            {5, "京东钱包支付", false, false, true}, {6, "百度钱包支付", false, false, true},
                            {7, "银联钱包支付", true, true, true},  {0, "支付", false, false, false},
                            {8, "支付", false, false, false}};
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.payType);
        // The account gets the kind number as its id, which lets the form's model be traced back
        // to the tapped row further down.
        desk.accounts[kind.payType] = {kind.bankRows ? bank(kind.payType) : wallet(kind.payType)};
        // Both limits differ from the helper's defaults, and the half in 20000.5 would be lost if
        // the maximum passed through an integer on its way to the form.
        XianTableView *list = openList(kind.payType, 20000.5, 50);
        EXPECT_EQ(list->titleLabel->text(), kind.title);
        // Requests from earlier kinds stay recorded because the loop does not clear the server, so
        // the newest one belongs to this list.
        const RecordedRequest asked = server.requests(OfflineWalletDesk::bankListPath).last();
        EXPECT_EQ(asked.query.toString(),
                  QStringLiteral("ctype=%1&memberid=10001&page=1&pagesize=10").arg(kind.payType));
        ASSERT_EQ(list->dataArr().size(), 1);
        EXPECT_EQ(list->tableView->rectForRow({0, 0}).height(), kind.bankRows ? 120 : 90);
        TableViewCell *cell = list->tableView->cellForRow({0, 0});
        if (kind.bankRows) {
            auto *bankCell = qobject_cast<XianBankCell *>(cell);
            ASSERT_TRUE(bankCell);
            EXPECT_EQ(bankCell->bankLab->text(), QStringLiteral("中国工商银行"));
            EXPECT_EQ(bankCell->bankinfo->text(), QStringLiteral("杭州西湖支行"));
            EXPECT_EQ(bankCell->userLab->text(), QStringLiteral("王建国"));
        } else {
            auto *walletCell = qobject_cast<XianWeiCell *>(cell);
            ASSERT_TRUE(walletCell);
            EXPECT_EQ(walletCell->kahaoLab->text(), QStringLiteral("pay%1@example.com").arg(kind.payType));
            EXPECT_EQ(walletCell->userLab->text(), QStringLiteral("张丽"));
        }
        if (kind.payType == 2)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("receiving_wallet_accounts")).isEmpty());
        if (kind.payType == 1)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("receiving_bank_accounts")).isEmpty());

        ASSERT_TRUE(view_testing::tap(cell));
        settle();
        auto *form = qobject_cast<TransferFormVC *>(navigation->topViewController());
        // With no form pushed, the list itself is still on top. One pop removes it here, while an
        // opened form needs two pops at the end of the loop.
        if (!kind.opens) {
            EXPECT_EQ(form, nullptr) << "a kind without a name has no form";
            navigation->popViewController(false);
            continue;
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(qobject_cast<XxyinlianVC *>(form) != nullptr, kind.bankForm);
        EXPECT_EQ(qobject_cast<XianxiaPayVC *>(form) != nullptr, !kind.bankForm);
        EXPECT_EQ(form->model.ID(), QString::number(kind.payType));
        EXPECT_EQ(form->payType, kind.payType);
        EXPECT_EQ(form->max, 20000.5);
        EXPECT_EQ(form->min, 50);
        navigation->popViewController(false);
        navigation->popViewController(false);
    }
}

// A page holds 10 rows, and a page with fewer ends the list. With 20 accounts, pages 1 and 2 are
// full, so the second pull asks for page 3, gets nothing, and the third pull sends no request.
TEST_F(ReceivingAccountsTest, PagesFollowAFullPageAndStopAfterAShortOne)
{
    struct Case {
        int total;
        QList<int> asked;
    };
    // 9: no second page; 10: an empty page 2; 20: page 3 after a full page 2.
    for (const Case &c : {Case{9, {1}}, Case{10, {1, 2}}, Case{20, {1, 2, 3}}}) {
        SCOPED_TRACE(c.total);
        // Clearing comes before serving again so that the pages counted below are those of this
        // case alone.
        server.clear();
        desk.serve(server);
        desk.accounts[1] = rows(c.total, bank);
        XianTableView *list = openList(1);
        // Three pulls are one more than the longest case can use, which shows that the footer
        // really stops asking.
        pullUp(list);
        pullUp(list);
        pullUp(list);
        EXPECT_EQ(askedPages(OfflineWalletDesk::bankListPath), c.asked);
        EXPECT_EQ(list->dataArr().size(), c.total);
        EXPECT_EQ(list->refreshFooter->state(), RefreshControl::State::NoMoreData);
        EXPECT_EQ(shownHint(list), QString()) << "the hint stays hidden once rows came";
        navigation->popViewController(false);
    }
}

TEST_F(ReceivingAccountsTest, TheHintSaysWhyThereIsNoAccount)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QString hint;
    };
    // A refusal shows a fixed hint and not the server's own msg. The flag counts as success both
    // as the number 1 and as the text "1", and a result that is absent or is no array is treated
    // like an empty list.
    const QList<Case> cases{
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "no"}}), QStringLiteral("暂无数据")},
        {"failed", FakeReply::json(QJsonObject{}, 503), QStringLiteral("获取失败")},
        {"empty", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}), QStringLiteral("暂无提供转账账号")},
        {"no result", FakeReply::json(QJsonObject{{"flag", "1"}}), QStringLiteral("暂无提供转账账号")},
        {"not a list", FakeReply::json(QJsonObject{{"flag", 1}, {"result", "x"}}), QStringLiteral("暂无提供转账账号")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The delay keeps the answer away long enough for the loading hint to be read right after
        // the push.
        server.on("GET", OfflineWalletDesk::bankListPath, c.reply.delayed(200));
        auto *list = new XianTableView;
        list->payType = 3;
        navigation->pushViewController(list, false);
        EXPECT_EQ(shownHint(list), QStringLiteral("正在获取..."));
        EXPECT_EQ(list->tishiLab->frame(), QRectF(0, 150, 375, 25));
        settle();
        EXPECT_EQ(shownHint(list), c.hint);
        EXPECT_TRUE(list->dataArr().isEmpty());
        pullUp(list);
        // One request in total means that the pull sent none, even after a 503. The count holds
        // per case because the server is cleared at the end of the loop.
        EXPECT_EQ(server.requests(OfflineWalletDesk::bankListPath).size(), 1) << "nothing more to ask";
        EXPECT_EQ(list->refreshFooter->state(), RefreshControl::State::NoMoreData);
        navigation->popViewController(false);
        server.clear();
    }
}
