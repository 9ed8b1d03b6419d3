/*
 * Tests the three record lists of the offline wallet: transfers, recharges and withdrawals. What
 * they share, such as paging, retrying after a failure and the empty text, runs over a table of
 * families; what differs, such as cells, status words and the way back, has tests of its own. Rows
 * are made from running ids and amounts are derived from the id, so a shown amount tells which
 * record a row holds. The desk's handlers look at its arrays when a request comes in, so a test
 * may fill them after serving but must do so before the list is opened.
 */
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/wallet/OfflineTesting.h"
#include "ui/LoadVeil.h"
#include "wallet/BankRecordCell.h"
#include "wallet/RechCell.h"
#include "wallet/RechLog.h"
#include "wallet/RechargeRecordVC.h"
#include "wallet/TixianCell.h"
#include "wallet/TixianLogVC.h"
#include "wallet/WeiRecordCell.h"

#include <functional>

namespace {

// The amount is 100 times the id, so id 3 shows 300 元. The status is a JSON value because the
// server's number and text forms are both tried.
QJsonObject transfer(int id, int paymentId = 1, const QJsonValue &status = 0)
{
    return QJsonObject{{"id", id},
                       {"payment_id", paymentId},
                       {"status", status},
                       {"amount", QString::number(100 * id)},
                       {"add_time", "2026-12-14 20:15:02"},
                       {"sys_bank_name", "中国工商银行"},
                       {"sy_real_name", "杭州永顺商贸有限公司"},
                       {"sys_bank_card", "6222021202041234567"},
                       {"address", "杭州西湖支行"},
                       {"real_name", "张三"},
                       {"bank_card", "6222020200112233445"}};
}
QJsonObject recharge(int id, const QString &status = QStringLiteral("1"))
{
    return QJsonObject{{"id", id}, {"amount", QString::number(id * 10)}, {"status", status}, {"add_time", "2026-12-14 10:05:00"}};
}
QJsonObject withdrawal(int id, const QString &status = QStringLiteral("1"))
{
    return QJsonObject{{"id", id}, {"drawmonery", QString::number(id * 10)}, {"status", status}, {"add_time", "2026-12-13 09:30:00"}};
}

// One of the three lists, as a case drives it.
struct RecordFamily {
    const char *name;
    QString path;
    // Points to the desk's array behind this list, so a shared test can fill the right one with
    // desk.*records.
    QJsonArray OfflineWalletDesk::*records;
    // Makes the record for an id; ids start at 1, so row 0 holds id 1.
    std::function<QJsonObject(int)> row;
    std::function<RecordListVC *()> make;
    // Casts to the list class that make() creates, so the two must be changed together.
    std::function<int(RecordListVC *)> count;
};

// The order counts: the test of the empty texts matches its words to the families by index.
const QList<RecordFamily> &families()
{
    static const QList<RecordFamily> all{
        {"transfers", OfflineWalletDesk::transferRecordsPath, &OfflineWalletDesk::transfers,
         [](int id) { return transfer(id); }, [] { return new RechargeRecordVC; },
         [](RecordListVC *list) { return int(static_cast<RechargeRecordVC *>(list)->dataArray().size()); }},
        {"recharges", OfflineWalletDesk::rechargeRecordsPath, &OfflineWalletDesk::recharges,
         [](int id) { return recharge(id); }, [] { return new RechLog; },
         [](RecordListVC *list) { return int(static_cast<RechLog *>(list)->dataArr().size()); }},
        {"withdrawals", OfflineWalletDesk::withdrawalRecordsPath, &OfflineWalletDesk::withdrawals,
         [](int id) { return withdrawal(id); }, [] { return new TixianLogVC; },
         [](RecordListVC *list) { return int(static_cast<TixianLogVC *>(list)->dataArr().size()); }},
    };
    return all;
}

// The amount a transfer's row shows, whichever cell it has.
QString shownAmount(TableView *table, int row)
{
    // Cells exist for rows in view, so the row is scrolled there and laid out before its cell is
    // asked for.
    table->scrollToRow({0, row}, TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    TableViewCell *cell = table->cellForRow({0, row});
    if (auto *bank = qobject_cast<BankRecordCell *>(cell))
        return bank->cunJine->text();
    if (auto *wallet = qobject_cast<WeiRecordCell *>(cell))
        return wallet->cunJine->text();
    // No cell, or one of another kind, reads as empty and so fails against any expected amount.
    return {};
}

class OfflineRecordsTest : public OfflineWalletTest {
protected:
    // Acts as a pull at the list's end and waits until everything has come to rest. A test that
    // needs the request still running starts the footer itself.
    void pullUp(RecordListVC *list)
    {
        list->refreshFooter->beginRefreshing();
        settle();
    }
    // A hidden label counts as empty, even if it still holds a text.
    static QString shownText(const Label *label) { return view_testing::isShown(label) ? label->text() : QString(); }
};

}  // namespace

TEST_F(OfflineRecordsTest, EachListAsksTheNextPageOnlyAfterAFullOne)
{
    for (const RecordFamily &family : families()) {
        // Pages hold 10 records. 9 is a short page, which ends the list by itself; 10 and 20 end
        // on a full page, which cannot tell that it is the last, so one more page must be asked
        // and comes back empty.
        for (const int total : {9, 10, 20}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 records").arg(family.name).arg(total).toStdString());
            // Also forgets the requests of the previous round, so the pages asked are counted from
            // nothing.
            server.clear();
            desk.serve(server);
            desk.*family.records = rows(total, family.row);
            RecordListVC *list = open(family.make());
            EXPECT_EQ(family.count(list), std::min(total, 10));
            // Two pulls are enough for the longest case: with 20 records the first brings page 2
            // and the second finds page 3 empty. With 10 the second pull already asks nothing, and
            // with 9 neither does.
            pullUp(list);
            pullUp(list);
            // 9: nothing more; 10: page 2 is empty; 20: page 3 is empty.
            const QList<int> expected = total == 9 ? QList<int>{1} : total == 10 ? QList<int>{1, 2} : QList<int>{1, 2, 3};
            EXPECT_EQ(askedPages(family.path), expected);
            EXPECT_EQ(family.count(list), total);
            pullUp(list);
            EXPECT_EQ(askedPages(family.path), expected) << "no more pages are asked";
            EXPECT_EQ(list->refreshFooter->state(), RefreshControl::State::NoMoreData);
            EXPECT_FALSE(view_testing::isShown(list->wushujuLab)) << "records and no empty text";
            for (const RecordedRequest &request : server.requests(family.path))
                EXPECT_EQ(decoded(request, QStringLiteral("pagesize")), QStringLiteral("10"));
            navigation->popViewController(false);
        }
    }
}

TEST_F(OfflineRecordsTest, APageThatFailsIsAskedAgainByTheNextPull)
{
    for (const RecordFamily &family : families()) {
        SCOPED_TRACE(family.name);
        server.clear();
        desk.serve(server);
        // One full page of 10 and a second one of 5.
        desk.*family.records = rows(15, family.row);
        RecordListVC *list = open(family.make());
        // A dropped connection is tried twice by the network layer; a server error once.
        server.on("GET", family.path, FakeReply::json(QJsonObject{}, 503));
        pullUp(list);
        // The failed page leaves the rows already loaded in place.
        EXPECT_EQ(family.count(list), 10);
        // The footer must have stopped, or the next pull would not start a request.
        EXPECT_FALSE(list->refreshFooter->isRefreshing());
        // Replaces the failing reply with one that cuts the asked page out of the desk's records.
        server.on("GET", family.path, [this, &family](const RecordedRequest &request) {
            return FakeReply::json(OfflineWalletDesk::page(desk.*family.records,
                                                           decoded(request, QStringLiteral("page")).toInt(), 10));
        });
        pullUp(list);
        // Page 2 is asked twice: the page number moves on only after a success. Had it moved on at
        // the failure, page 3 would be asked and records 11 to 15 would be missing.
        EXPECT_EQ(askedPages(family.path), QList<int>({1, 2, 2}));
        EXPECT_EQ(family.count(list), 15);
        navigation->popViewController(false);
    }
}

TEST_F(OfflineRecordsTest, ThereBeingNoRecordIsSaidInEachListsWords)
{
    // In the order of families().
    const QStringList texts{QStringLiteral("暂无记录"), QStringLiteral("暂无充值记录"), QStringLiteral("暂无提现记录")};
    for (int i = 0; i < families().size(); ++i) {
        SCOPED_TRACE(families()[i].name);
        RecordListVC *list = open(families()[i].make());
        EXPECT_EQ(shownText(list->wushujuLab), texts[i]);
        EXPECT_EQ(list->wushujuLab->frame().size(), QSizeF(150, 30));
        navigation->popViewController(false);
    }
}

TEST_F(OfflineRecordsTest, TheTransferListStartsAgainOnAPullDownAndLeavesNoOverlay)
{
    server.on("GET", OfflineWalletDesk::transferRecordsPath, FakeReply::drop());
    auto *list = open(new RechargeRecordVC);
    // The empty text would claim that there are no records, which a failed request cannot know.
    EXPECT_EQ(shownText(list->wushujuLab), QString()) << "a failed request shows nothing";
    desk.transfers = rows(3, [](int id) { return transfer(id); });
    desk.serve(server);
    // A pull-down while a slow first page is out: one overlay, gone with the answer.
    server.on("GET", OfflineWalletDesk::transferRecordsPath, [this](const RecordedRequest &request) {
        return FakeReply::json(OfflineWalletDesk::page(desk.transfers, decoded(request, QStringLiteral("page")).toInt(), 10))
            .delayed(300);
    });
    list->refreshHeader->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(OfflineWalletDesk::transferRecordsPath, 2));
    // Both pulls come while the first answer is still out. They must not add a second overlay, nor
    // rows on top of the three expected.
    list->refreshHeader->beginRefreshing();
    list->refreshFooter->beginRefreshing();
    EXPECT_TRUE(list->loadVeil() && list->loadVeil()->shown());
    settle();
    EXPECT_EQ(list->dataArray().size(), 3);
    EXPECT_EQ(shownText(list->wushujuLab), QString());
    EXPECT_EQ(list->loadVeil(), nullptr);
    // The list forgetting its overlay is not enough: one left in the view tree would still cover
    // the screen, so all views are searched.
    EXPECT_TRUE(view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view); }).isEmpty());
    EXPECT_FALSE(list->refreshHeader->isRefreshing());
    EXPECT_FALSE(list->refreshFooter->isRefreshing());
}

TEST_F(OfflineRecordsTest, TransfersShowTheirKindsCellAndReviewStatus)
{
    // Kinds 1 to 4, with the status as a number, as text and as an unknown word. Anything but 1
    // and 2 here must read as still under review, and the unknown kind 4 must fall back to the
    // general wallet heading.
    desk.transfers = {transfer(1, 1, 1), transfer(2, 2, "2"), transfer(3, 3, 0), transfer(4, 4, "x")};
    auto *list = open(new RechargeRecordVC);
    TableView *table = list->recordTable();
    // Bank rows are taller than wallet rows, so the height must follow each record's kind.
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 246);
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 182);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("offline_transfer_records")).isEmpty());

    auto *bank = qobject_cast<BankRecordCell *>(table->cellForRow({0, 0}));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->shouBank->text(), QStringLiteral("中国工商银行"));
    EXPECT_EQ(bank->shouBankAdd->text(), QStringLiteral("杭州西湖支行"));
    EXPECT_EQ(bank->cunJine->text(), QStringLiteral("100 元"));
    EXPECT_EQ(bank->cunFangshi->text(), bank->cunWayLab->text());
    struct Expected {
        int row;
        QString type;
        QString status;
        QColor colour;
    };
    // An invalid colour means that the colour is not checked. The first row's type is empty
    // because a bank cell has no such label and the check is skipped.
    const QList<Expected> expected{{0, {}, QStringLiteral("审核成功"), Color::rgb(255, 99, 94)},
                                   {1, QStringLiteral("支付宝"), QStringLiteral("审核失败"), Color::rgb(72, 208, 41)},
                                   {2, QStringLiteral("微信"), QStringLiteral("正在审核"), {}},
                                   {3, WeiRecordCell::walletHeading, QStringLiteral("正在审核"), {}}};
    // Scrolls past the first row by exactly its height, 246, so that the wallet rows come into
    // view.
    table->setContentOffset(QPointF(0, 246));
    table->layoutIfNeeded();
    for (const Expected &row : expected) {
        SCOPED_TRACE(row.row);
        table->scrollToRow({0, row.row}, TableView::ScrollPosition::Top, false);
        table->layoutIfNeeded();
        // Both kinds of cell derive from this class, which holds the status; only the wallet cell
        // has a heading to compare.
        auto *cell = qobject_cast<TransferRecordCell *>(table->cellForRow({0, row.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->statusLab->text(), row.status);
        if (row.colour.isValid())
            EXPECT_EQ(cell->statusLab->textColor(), row.colour);
        if (auto *wallet = qobject_cast<WeiRecordCell *>(cell))
            EXPECT_EQ(wallet->TypeLab->text(), row.type);
    }
}

TEST_F(OfflineRecordsTest, RechargeAndWithdrawalRowsMapTheirStatusAndSplitTheTime)
{
    struct Row {
        QString status;
        QString recharge;
        QString withdrawal;
        QColor rechargeColour;
        QColor withdrawalColour;
    };
    const QColor plain = Color::rgb(51, 51, 51);
    // The same code means different things in the two lists: 1 is a finished recharge but a
    // withdrawal still under review. A code without a meaning of its own reads as 充值中 for a
    // recharge and as empty for a withdrawal.
    const QList<Row> table{{"1", "成功", "审核中", Color::rgb(217, 32, 48), plain},
                           {"-1", "失败", "", Color::rgb(0, 128, 0), plain},
                           {"2", "充值中", "已打款", plain, Color::rgb(217, 32, 48)},
                           {"3", "充值中", "未通过", plain, Color::rgb(144, 144, 144)},
                           {"", "充值中", "", plain, plain}};
    // One cell of each kind is used for all rows, as a table reuses its cells. So colours must be
    // set back: the recharge with status 2 follows a green one and must be plain again, and so
    // must the last withdrawal after a grey one.
    RechCell rechargeCell;
    TixianCell withdrawalCell;
    for (const Row &row : table) {
        SCOPED_TRACE(row.status.toStdString());
        rechargeCell.setvalueWithModel(ChongzhiModel::withDictionary(
            QJsonObject{{"amount", "50"}, {"status", row.status}, {"add_time", "2026-12-14 10:05:00"}}));
        EXPECT_EQ(rechargeCell.resouceLab->text(), row.recharge);
        EXPECT_EQ(rechargeCell.resouceLab->textColor(), row.rechargeColour);
        EXPECT_EQ(rechargeCell.amountLab->text(), QStringLiteral("50 元"));
        EXPECT_EQ(rechargeCell.dateM->text(), QStringLiteral("2026-12-14"));
        EXPECT_EQ(rechargeCell.dateH->text(), QStringLiteral("10:05:00"));
        // The amount is a JSON number here, not text, and must show as 80.5 without added digits.
        // The time has no blank, unlike the recharge's, which splits into date and hour.
        withdrawalCell.setvalueWithModel(
            TixianModel::withDictionary(QJsonObject{{"drawmonery", 80.5}, {"status", row.status}, {"add_time", "2026-12-13"}}));
        EXPECT_EQ(withdrawalCell.jieguo->text(), row.withdrawal);
        EXPECT_EQ(withdrawalCell.jieguo->textColor(), row.withdrawalColour);
        EXPECT_EQ(withdrawalCell.jineLab->text(), QStringLiteral("80.5"));
        EXPECT_EQ(withdrawalCell.dateM->text(), QStringLiteral("2026-12-13"));
        EXPECT_EQ(withdrawalCell.dateH->text(), QString()) << "a time without a blank has no second part";
    }
}

TEST_F(OfflineRecordsTest, TheRechargeListFromTheResultScreenGoesBackToTheRoot)
{
    // Odd ids get status 1 and even ones 0; the withdrawals below get 1, 2 and 3, so the saved
    // pictures show several states.
    desk.recharges = rows(4, [](int id) { return recharge(id, id % 2 ? "1" : "0"); });
    desk.withdrawals = rows(3, [](int id) { return withdrawal(id, QString::number(id)); });
    // A screen between the root and the list. Without it, going back one step and going back to
    // the root would look the same.
    navigation->pushViewController(new ViewController, false);
    auto *log = new RechLog;
    // Marks the list as opened from the result screen; set before it is shown.
    log->isChatRechargeTV = true;
    open(log);
    EXPECT_EQ(log->dataArr().size(), 4);
    // The id contains a slash and a plus sign, which must be escaped in the query: an unescaped
    // plus can be read as a blank. value(0) gives an empty request if none was made, so the check
    // fails instead of crashing.
    EXPECT_EQ(decoded(server.requests(OfflineWalletDesk::rechargeRecordsPath).value(0), QStringLiteral("guid")),
              QStringLiteral("g/1+2"));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("online_recharge_records")).isEmpty());
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    // Opened straight from the root, so here an ordinary step back ends there as well.
    open(new TixianLogVC);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("withdrawal_records")).isEmpty());
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(OfflineRecordsTest, ALongPageShowsEveryTransferAndTheNextPageAddsItsOwn)
{
    const int longPage = 3000;
    // 1 + id % 2 gives kind 2, a wallet transfer, for odd ids and kind 1, a bank transfer, for
    // even ones, so the two row heights alternate through the whole page.
    const QJsonArray first = rows(longPage, [](int id) { return transfer(id, 1 + id % 2); });
    // Ids go on at 3001. The lambda may use longPage without capturing it only because it is a
    // const int with a constant value.
    const QJsonArray second = rows(12, [](int id) { return transfer(longPage + id, 1 + id % 2); });
    server.on("GET", OfflineWalletDesk::transferRecordsPath, [&](const RecordedRequest &request) {
        const bool firstPage = decoded(request, QStringLiteral("page")) == QLatin1String("1");
        // Ignores the page size asked for and sends 3000 records at once.
        return FakeReply::json(QJsonObject{{"flag", 1}, {"pages", 2}, {"result", firstPage ? first : second}});
    });
    auto *list = open(new RechargeRecordVC);
    TableView *table = list->recordTable();
    ASSERT_EQ(list->dataArray().size(), longPage);
    ASSERT_EQ(table->numberOfRows(0), longPage);
    // Samples the start, the middle and the end. Row 1500 holds id 1501 and must show 150100 元.
    for (const int row : {0, 1, longPage / 2, longPage - 1})
        EXPECT_EQ(shownAmount(table, row), QStringLiteral("%1 元").arg(100 * (row + 1))) << row;
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 182) << "an odd id is a wallet transfer";
    EXPECT_EQ(table->rectForRow({0, longPage - 1}).height(), 246) << "an even id is a bank transfer";

    pullUp(list);
    EXPECT_EQ(askedPages(OfflineWalletDesk::transferRecordsPath), QList<int>({1, 2}));
    ASSERT_EQ(table->numberOfRows(0), longPage + 12);
    // The last row of the first page must still be id 3000, with 300000 元, after the new rows are
    // added; the last new row, 3011, is id 3012 with 301200 元.
    EXPECT_EQ(shownAmount(table, longPage - 1), QStringLiteral("%1 元").arg(100 * longPage));
    EXPECT_EQ(shownAmount(table, longPage + 11), QStringLiteral("%1 元").arg(100 * (longPage + 12)));
}

TEST_F(OfflineRecordsTest, APageStillBeingReadWhenAPullDownAsksAgainIsDropped)
{
    // A full first page, so that the footer still has a page to ask for.
    desk.transfers = rows(10, [](int id) { return transfer(id); });
    auto *list = open(new RechargeRecordVC);
    ASSERT_EQ(list->dataArray().size(), 10);
    // Page 2 is long, so that it is still being read when the pull-down asks page 1 again.
    server.on("GET", OfflineWalletDesk::transferRecordsPath, [this](const RecordedRequest &request) {
        const bool firstPage = decoded(request, QStringLiteral("page")) == QLatin1String("1");
        // Page 1 now starts at id 500 instead of 1, so its new rows can be told from the ten
        // loaded before.
        const int firstId = firstPage ? 500 : 11;
        return FakeReply::json(QJsonObject{{"flag", 1},
                                           {"pages", 2},
                                           {"result", rows(firstPage ? 3 : 20000, [firstId](int id) {
                                                return transfer(firstId + id - 1);
                                            })}});
    });
    // Not pullUp(), which would wait until page 2 had been read in full and leave nothing to
    // interrupt.
    list->refreshFooter->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(OfflineWalletDesk::transferRecordsPath, 2));
    // Waits only until the answers have arrived, not until the list has taken in the 20000 rows.
    // The pull-down has to come in between.
    ASSERT_TRUE(testing_support::waitUntil(testing_support::requestsAnswered));
    list->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(askedPages(OfflineWalletDesk::transferRecordsPath), QList<int>({1, 2, 1}));
    // Three rows are the new page 1 alone: the ten old ones are replaced, and none of the 20000
    // may be added afterwards.
    ASSERT_EQ(list->dataArray().size(), 3);
    EXPECT_EQ(list->recordTable()->numberOfRows(0), 3);
    // The first row is id 500 + 1 - 1 = 500, times 100.
    EXPECT_EQ(shownAmount(list->recordTable(), 0), QStringLiteral("50000 元"));
    // The dropped page must not leave its overlay behind, nor keep the header turning.
    EXPECT_EQ(list->loadVeil(), nullptr);
    EXPECT_FALSE(list->refreshHeader->isRefreshing());
}
