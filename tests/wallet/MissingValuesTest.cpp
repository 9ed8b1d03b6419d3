/*
 * Feeds screens replies with gaps and compares the texts they show with the expected ones. Each
 * case names the path to script, the reply, how to open the screen, how to tell that the reply has
 * been applied and which texts to read. One loop runs them all and also checks that no card change
 * was sent. The screens start with placeholders or empty fields, so reading them before the reply
 * is applied would prove nothing.
 */
#include "platform/views/Button.h"
#include "platform/views/TextField.h"
#include "tests/wallet/WalletTesting.h"
#include "wallet/bankVC.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

#include <functional>

using namespace wallet_testing;
using namespace wallet_replies;

namespace {

using MissingValuesTest = WalletTest;

}  // namespace

// A key the reply lacks, or holds as null, reads as empty wherever the
// member sees it, and a form refuses it rather than sending it back.
TEST_F(MissingValuesTest, MissingAndNullReplyValuesReadAsEmptyOnEveryScreen)
{
    // Covers both kinds of gap at once: the bank's name is null, and the opening address has no
    // key at all. Holder and card number are present.
    const QJsonObject cardWithGaps{{"flag", 1},
                                   {"bankinfo", QJsonObject{{"accountholder", "张三"}, {"bankname", QJsonValue::Null},
                                                            {"bankcardid", "6222020200112233445"}}}};
    struct Case {
        const char *name;
        QString path;
        QJsonObject reply;
        std::function<ViewController *()> open;
        // Needed because an expected empty text looks the same before the reply arrives; each case
        // waits for a flag to be set or a loading text to go.
        std::function<bool(ViewController *)> applied;  // the reply has reached the screen
        std::function<QStringList(ViewController *)> shown;
        QStringList expected;
    } cases[] = {
        {"bank card, read-only", bankCardPath, cardWithGaps, [] { return new bankVC; },
         [](ViewController *screen) { return static_cast<bankVC *>(screen)->issetbank; },
         [](ViewController *screen) {
             auto *card = static_cast<bankVC *>(screen);
             return QStringList{card->bankLab->text(), card->addressLab->text()};
         },
         {"", ""}},
        {"bank card, change form", bankCardPath, cardWithGaps,
         [] {
             auto *card = new bankVC;
             // Set before the screen is pushed, so that it comes up as the change form instead of
             // the read-only card.
             card->setType(2);
             return card;
         },
         [](ViewController *screen) { return static_cast<bankVC *>(screen)->isSet; },
         [this](ViewController *screen) {
             auto *card = static_cast<bankVC *>(screen);
             const QStringList fields{card->banckTypeField->text(), card->bankAddressField->text()};
             // Submits directly, after the fields were read. The form must stop at the missing
             // address with an alert, whose text becomes the third value compared.
             card->bindingBank();
             return fields + QStringList{alertText()};
         },
         {"", "", "请出入开户地址"}},
        {"withdrawal form", bankCardPath, QJsonObject{{"flag", 1}, {"bankinfo", QJsonObject{{"accountholder", QJsonValue::Null}}}},
         [] { return new withdrawCashVC; },
         [](ViewController *screen) {
             return static_cast<withdrawCashVC *>(screen)->tixianView->bankLab->text() != QStringLiteral("获取中...");
         },
         [](ViewController *screen) {
             withdrawCashView *form = static_cast<withdrawCashVC *>(screen)->tixianView;
             // With holder and card number both missing, only the label's own blank and brackets
             // remain: " ()".
             return QStringList{form->bankLab->text(), form->bankname->text()};
         },
         {" ()", ""}},
        {"wallet home", amountPath, QJsonObject{{"flag", 1}, {"result", QJsonValue::Null}},
         [] { return new purseVC; },
         [](ViewController *screen) { return static_cast<purseVC *>(screen)->amountLa->text() != QStringLiteral("获取中..."); },
         [](ViewController *screen) { return QStringList{static_cast<purseVC *>(screen)->amountLa->text()}; },
         {" 元宝"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", c.path, FakeReply::json(c.reply));
        // Three cases share the card path and earlier requests stay counted, so the wait is for
        // one more than before, not for a fixed number.
        const int asked = int(server.requests(c.path).size());
        ViewController *screen = open(c.open(), c.path, asked + 1);
        ASSERT_TRUE(testing_support::waitUntil([&c, screen] { return c.applied(screen); }));
        EXPECT_EQ(c.shown(screen), c.expected);
        // Counts over all cases so far, so a card change sent by an earlier screen would show up
        // here too.
        EXPECT_TRUE(server.requests(changeBankCardPath).isEmpty()) << "nothing missing is sent back";
        // The change form's refusal is still on screen and has to be closed before the next case;
        // a case without an alert has nothing to press.
        if (CustomAlertView::sharedAlert()->blackView())
            pressOk();
        navigation->popToRootViewController(false);
        // Puts the standard replies back, so that this case's gaps do not leak into the next one.
        wallet_replies::script(server);
    }
}
