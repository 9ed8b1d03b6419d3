/*
 * Opens the wallet's account lists, payment forms and record lists on the data of the local
 * offline wallet and checks that none of them comes up empty. Each screen is pushed on the shared
 * navigation stack, inspected and popped before the next, so a form tapped open from a list is
 * found as the top controller.
 */
#include "platform/views/ImageCache.h"
#include "tests/fixtures/offline_wallet/LocalOfflineWallet.h"
#include "tests/wallet/OfflineTesting.h"
#include "ui/CarouselView.h"
#include "wallet/RechLog.h"
#include "wallet/RechargeRecordVC.h"
#include "wallet/TixianLogVC.h"
#include "wallet/XianTableView.h"
#include "wallet/XianxiaPayVC.h"

#include <QUrl>

namespace {

// The local run's operator (scripts/run) in place of the test desk.
class LocalDataSetTest : public OfflineWalletTest {
protected:
    void SetUp() override
    {
        OfflineWalletTest::SetUp();
        // Comes after the base SetUp, which prepares the server, and before serve, so that the
        // local data does not mix with the desk's.
        server.clear();
        local_offline_wallet::serve(server);
    }
};

}  // namespace

TEST_F(LocalDataSetTest, EveryChannelKindHasAccountsAndTheWalletsShowTheirPictures)
{
    for (int payType = 1; payType <= 7; ++payType) {
        SCOPED_TRACE(payType);
        auto *list = new XianTableView;
        list->payType = payType;
        list->max = 50000;
        list->min = 10;
        open(list);
        ASSERT_FALSE(list->dataArr().isEmpty());
        if (payType == 2)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("local_alipay_accounts")).isEmpty());
        // Only types 2 to 6 are expected to open XianxiaPayVC with a carousel; for 1 and 7 the
        // filled list is enough.
        if (payType != 1 && payType != 7) {
            ASSERT_TRUE(view_testing::tap(list->tableView->cellForRow({0, 0})));
            auto *form = qobject_cast<XianxiaPayVC *>(navigation->topViewController());
            ASSERT_TRUE(form);
            ASSERT_FALSE(form->carousel->dataArr().isEmpty());
            // Pictures load asynchronously. A non-null cache entry for the current address means
            // the image really arrived and could be read.
            EXPECT_TRUE(testing_support::waitUntil(
                [form] { return !ImageCache::shared().cached(QUrl(form->carousel->currentAddress())).isNull(); }));
            if (payType == 2)
                EXPECT_FALSE(view_testing::saveShot(QStringLiteral("local_alipay_form")).isEmpty());
            navigation->popViewController(false);
        }
        navigation->popViewController(false);
    }
}

TEST_F(LocalDataSetTest, TheRecordListsAreFilled)
{
    auto *transfers = open(new RechargeRecordVC);
    // A lower bound, so the data set may grow without breaking the test.
    EXPECT_GE(transfers->dataArray().size(), 3);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("local_transfer_records")).isEmpty());
    navigation->popViewController(false);
    auto *recharges = open(new RechLog);
    EXPECT_GE(recharges->dataArr().size(), 3);
    navigation->popViewController(false);
    auto *withdrawals = open(new TixianLogVC);
    EXPECT_GE(withdrawals->dataArr().size(), 3);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("local_withdrawal_records")).isEmpty());
}
