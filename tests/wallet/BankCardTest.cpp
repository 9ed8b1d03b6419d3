/*
 * Drives the bank card screen through its openings: binding a first card, reading a bound one, and
 * changing it. Opening the screen asks the fake operator for the card state, and that answer
 * together with the type set beforehand decides which view appears. Confirming runs the form's
 * checks, then sends the change, and its outcome comes back as an alert whose OK decides what
 * happens next. The tests script either answer, so replies must be in place before the request
 * they are meant for, and they read the confirm button's image and tap state as the sign of a
 * change under way.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/TableView.h"
#include "platform/views/TextField.h"
#include "tests/support/LogCapture.h"
#include "tests/wallet/WalletTesting.h"
#include "ui/UncertainOutcome.h"
#include "wallet/bankVC.h"

using namespace wallet_testing;
using wallet_replies::bankCardPath;
using wallet_replies::changeBankCardPath;

namespace {

class BankCardTest : public WalletTest {
protected:
    bankVC *openCard(int type = 0)
    {
        // Counted before the push, since the server keeps the requests of earlier openings. The
        // confirm button stays hidden until the card state has arrived, so its appearance marks
        // the view as built. The type is set before the push, so that the screen has it when it
        // opens.
        const int opened = int(server.requests(bankCardPath).size());
        auto *screen = new bankVC;
        screen->setType(type);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(server.waitForRequests(bankCardPath, opened + 1));
        EXPECT_TRUE(testing_support::waitUntil([screen] { return !screen->confirmBtn->isHidden(); }));
        settle();
        return screen;
    }
    // Has to be called before openCard, because the card state is asked for while the screen
    // opens.
    void noCardBound() { server.on("GET", bankCardPath, FakeReply::json(wallet_replies::card(0))); }
    // The image name stands for the button's state: normal, pressed, or greyed while a change is
    // out.
    static QString look(bankVC *screen, Button::State state = Button::State::Normal)
    {
        return Images::nameOf(screen->confirmBtn->backgroundImage(state));
    }
    static QStringList captionTexts(bankVC *screen)
    {
        return {screen->khxmLab->text(), screen->yhmcLab->text(), screen->khzhLab->text(), screen->khdzLab->text()};
    }
    // Fills the form's fields, picking the bank from the list.
    void fill(bankVC *screen, const QString &bank, const QString &number, const QString &address,
              const QString &password)
    {
        // The holder's name is left to the caller, because the form of a bound card shows it as a
        // fixed label with no field to fill. Passing {} as the password leaves that field empty.
        pickBank(screen, bank);
        screen->bankNumberField->setText(number);
        screen->bankAddressField->setText(address);
        screen->passField->setText(password);
    }
    // Opens the picker, brings `bank` into view and taps it.
    static void pickBank(bankVC *screen, const QString &bank)
    {
        ASSERT_TRUE(view_testing::tap(screen->typeBut));
        ASSERT_TRUE(screen->bgview);
        // Narrowed to a table inside the picker's own overlay, so a table elsewhere in the window
        // cannot be taken for it.
        auto *list = qobject_cast<TableView *>(
            view_testing::findViews([screen](View *v) { return qobject_cast<TableView *>(v) && v->isDescendantOf(screen->bgview); })
                .value(0));
        ASSERT_TRUE(list);
        // Scrolls by 36 for each row and leaves two rows above the wanted one: the bank at index 5
        // gives 36 * 3 = 108. The first three banks give 0, and so does a name not in the list,
        // whose index is -1; that one then fails at the label below.
        list->setContentOffset(QPointF(0, 36 * qMax(0, int(screen->bankType.indexOf(bank)) - 2)));
        // The rows at the new offset have to be laid out before the label of the wanted one can be
        // looked up.
        list->layoutIfNeeded();
        ASSERT_TRUE(view_testing::tap(view_testing::findLabel(bank))) << bank.toStdString();
        EXPECT_FALSE(screen->bgview);
    }
};

}  // namespace

TEST_F(BankCardTest, UntilTheCardStateArrivesOnlyTheNavigationShows)
{
    server.on("GET", bankCardPath, FakeReply::hang());
    auto *screen = new bankVC;
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(server.waitForRequests(bankCardPath, 1));
    // The list mixes parts of the read-only card and of the form, because at this point the screen
    // cannot know which of them it will show.
    for (View *view : QList<View *>{screen->confirmBtn, screen->khxmLab, screen->humingLab, screen->nameField,
                                    screen->passField, screen->typeBut, screen->txianPassLab, screen->tishiLab})
        EXPECT_FALSE(view_testing::isShown(view));
    view_testing::saveShot(QStringLiteral("bank-card-loading"));
}

TEST_F(BankCardTest, EachOpeningShowsItsViewWithItsButtonAndPlace)
{
    // The type matters once a card is bound: type 0 shows the card read-only, type 2 goes straight
    // to the form with the holder's name fixed. Without a card both types give the same empty
    // form. The label with the holder's name belongs to both bound views, hence the "or" in its
    // check.
    const struct {
        const char *name;
        bool bound;
        int type;
        bool labelsShown, nameFieldShown, holderFixed;
        const char *normal, *highlighted;
        qreal buttonHigh;
    } cases[] = {
        {"first card", false, 0, false, true, false, "img_xgzl_bangding", "img_xgzl_bangding_an", 66},
        {"first card from settings", false, 2, false, true, false, "img_xgzl_bangding", "img_xgzl_bangding_an", 66},
        {"bound card", true, 0, true, false, false, "img_xgzl_xiugai", "img_xgzl_xiugai_an", 20},
        {"bound card from settings", true, 2, false, false, true, "img_xgzl_queding", "img_xgzl_queding_an", 66},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bound)
            noCardBound();
        bankVC *screen = openCard(c.type);
        EXPECT_EQ(view_testing::isShown(screen->bankIDlab), c.labelsShown);
        EXPECT_EQ(view_testing::isShown(screen->nameField), c.nameFieldShown);
        EXPECT_EQ(view_testing::isShown(screen->humingLab), c.labelsShown || c.holderFixed);
        EXPECT_EQ(view_testing::isShown(screen->passField), !c.labelsShown);
        EXPECT_EQ(screen->issetbank, c.labelsShown);
        EXPECT_EQ(screen->isSet, c.holderFixed);
        EXPECT_EQ(look(screen), QString::fromUtf8(c.normal));
        EXPECT_EQ(look(screen, Button::State::Highlighted), QString::fromUtf8(c.highlighted));
        EXPECT_EQ(screen->buttonHigh(), c.buttonHigh);
        if (c.holderFixed) {
            EXPECT_EQ(screen->humingLab->text(), QStringLiteral("张三"));
            EXPECT_EQ(screen->banckTypeField->text(), QStringLiteral("中国银行"));
            EXPECT_EQ(screen->bankNumberField->text(), QStringLiteral("6222020200112233445"));
            EXPECT_EQ(screen->bankAddressField->text(), QStringLiteral("上海市浦东新区"));
            EXPECT_EQ(captionTexts(screen).first(), QStringLiteral("开户姓名:")) << "straight in, the colons stay";
        }
        view_testing::saveShot(QStringLiteral("bank-card-") + QString::fromUtf8(c.name).replace(u' ', u'-'));
        navigation->popToRootViewController(false);
        // Puts the standard replies back. Otherwise the "no card" answer of the first two rows
        // would still be in force when the bound rows open their screens.
        wallet_replies::script(server);
    }
}

TEST_F(BankCardTest, TheChangeButtonOfTheReadOnlyCardOpensTheChangeFormAndSendsNothing)
{
    bankVC *screen = openCard();
    EXPECT_EQ(captionTexts(screen), (QStringList{"开户姓名:", "银行名称:", "开户账户:", "开户地址:"}));
    EXPECT_EQ(screen->bankLab->text(), QStringLiteral("中国银行"));
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    // The captions lose their colons when the form is reached through this button, unlike when
    // type 2 opens it directly. The difference shows that the screen switched views in place.
    EXPECT_EQ(captionTexts(screen), (QStringList{"开户姓名", "银行名称", "开户账户", "开户地址"}));
    EXPECT_TRUE(view_testing::isShown(screen->humingLab));
    EXPECT_FALSE(view_testing::isShown(screen->nameField));
    EXPECT_EQ(screen->bankNumberField->text(), QStringLiteral("6222020200112233445"));
    EXPECT_EQ(look(screen), QStringLiteral("img_xgzl_queding"));
    EXPECT_TRUE(testing_support::requestsAnswered()) << "the tap asks nothing";
    EXPECT_TRUE(server.requests(changeBankCardPath).isEmpty());
    view_testing::saveShot(QStringLiteral("bank-card-change-form"));
}

TEST_F(BankCardTest, ARefusedCheckShowsItsTextAndSendsNothing)
{
    noCardBound();
    bankVC *screen = openCard();
    // The number and address filled in below are valid, so the name is what is refused. The second
    // try mends the name and makes the number 20 digits long, one over the limit.
    screen->nameField->setText(QStringLiteral("张a"));
    fill(screen, QStringLiteral("招商银行"), QStringLiteral("6222020200112233"), QStringLiteral("上海"), {});
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    EXPECT_EQ(alertText(), QStringLiteral("户名为2~4个中文字符"));
    pressOk();
    screen->nameField->setText(QStringLiteral("张三"));
    screen->bankNumberField->setText(QStringLiteral("62220202001122334455"));
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    EXPECT_EQ(alertText(), QStringLiteral("银行卡号要求16~19位"));
    pressOk();
    EXPECT_TRUE(testing_support::requestsAnswered()) << "a refused check asks nothing";
    EXPECT_TRUE(server.requests(changeBankCardPath).isEmpty());
    // A refused check must leave the button usable, or the member could not correct the form and
    // try again.
    EXPECT_TRUE(screen->confirmBtn->isUserInteractionEnabled());
}

TEST_F(BankCardTest, TheChangeReachesTheOperatorAsTypedWithNoPasswordInTheLog)
{
    noCardBound();
    bankVC *screen = openCard();
    // Both texts hold characters with a meaning in a query: a bare & would end the value early,
    // and a + may be read as a space. They arrive unchanged if each value is encoded exactly once.
    const QString address = QStringLiteral("上海市 浦东&新区=1+2号");
    const QString password = QStringLiteral("p&w=1+2%");
    // Created before the form is filled and sent, so that it covers the request and its answer.
    LogCapture log;
    screen->nameField->setText(QStringLiteral("欧阳小明"));
    fill(screen, QStringLiteral("民生银行"), QStringLiteral("6222020200112233445"), address, password);
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    ASSERT_TRUE(server.waitForRequests(changeBankCardPath, 1));

    EXPECT_EQ(sent(changeBankCardPath, "bankname"), QStringLiteral("民生银行"));
    EXPECT_EQ(sent(changeBankCardPath, "accountholder"), QStringLiteral("欧阳小明"));
    EXPECT_EQ(sent(changeBankCardPath, "bankcardid"), QStringLiteral("6222020200112233445"));
    EXPECT_EQ(sent(changeBankCardPath, "bankaddress"), address);
    EXPECT_EQ(sent(changeBankCardPath, "password"), password);
    EXPECT_EQ(sent(changeBankCardPath, "guid"), awkwardGuid);
    // The five form values and the guid make six. A password containing & that was not encoded
    // would split into a further item and be noticed here.
    EXPECT_EQ(server.requests(changeBankCardPath).last().query.queryItems().size(), 6);
    EXPECT_TRUE(sentRaw(changeBankCardPath, "bankname").startsWith(QStringLiteral("%E6%B0%91"))) << "Chinese arrives encoded";
    // Looks for the start of the password both as typed and percent-encoded, since a logged
    // request address would carry the encoded form.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("p&w")) || line.contains(QStringLiteral("p%26w"))) << line.toStdString();

    // Success: its message, and OK leaves the screen.
    EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
    EXPECT_TRUE(screen->confirmBtn->isUserInteractionEnabled());
    pressOk();
    EXPECT_TRUE(testing_support::waitUntil([this] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(BankCardTest, TheTwoMinshengBanksSendTheirOwnNames)
{
    noCardBound();
    bankVC *screen = openCard();
    screen->nameField->setText(QStringLiteral("张三"));
    // The shorter name is contained in the longer one, so a lookup by partial match could send one
    // bank in place of the other.
    for (const QString &bank : {QStringLiteral("民生银行"), QStringLiteral("中国民生银行")}) {
        fill(screen, bank, QStringLiteral("6222020200112233"), QStringLiteral("上海"), {});
        const int before = int(server.requests(changeBankCardPath).size());
        ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
        ASSERT_TRUE(server.waitForRequests(changeBankCardPath, before + 1));
        EXPECT_EQ(sent(changeBankCardPath, "bankname"), bank);
        EXPECT_EQ(sent(changeBankCardPath, "password"), QString()) << "an empty password is sent as it is";
        EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
        // Closes the alert without its OK, which would leave the screen; the second bank is sent
        // from the same form.
        alert_testing::cancelAlerts();
    }
}

TEST_F(BankCardTest, TheBankListOffersSixteenBanksAndATapBesideItChangesNothing)
{
    noCardBound();
    bankVC *screen = openCard();
    // Set directly, so that there is a value which the tap beside the list could wrongly clear or
    // replace.
    screen->banckTypeField->setText(QStringLiteral("华夏银行"));
    ASSERT_TRUE(view_testing::tap(screen->typeBut));
    EXPECT_EQ(Images::nameOf(screen->jiantouIma->image()), QStringLiteral("img_jlcx_xl_sanjiao-an"));
    auto *list = qobject_cast<TableView *>(
        view_testing::findViews([](View *v) { return qobject_cast<TableView *>(v) != nullptr; }).value(0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numberOfRows(0), 16);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("中国农业银行")));
    view_testing::saveShot(QStringLiteral("bank-card-picker"));
    // This point lies outside the list. The tap closes the picker and turns the arrow back to its
    // closed image without choosing a row.
    view_testing::tapAt(QPointF(20, 640));
    EXPECT_FALSE(screen->bgview);
    EXPECT_EQ(screen->banckTypeField->text(), QStringLiteral("华夏银行"));
    EXPECT_EQ(Images::nameOf(screen->jiantouIma->image()), QStringLiteral("img_jlcx_xl_sanjiao"));
}

TEST_F(BankCardTest, ARefusalKeepsTheFormAndASignOutCodeAddsNoAlert)
{
    for (const RefusalCase &c : refusalCases()) {
        SCOPED_TRACE(c.shown.toStdString());
        server.on("GET", changeBankCardPath, FakeReply::json(c.answer));
        bankVC *screen = openCard(2);
        screen->passField->setText(QStringLiteral("pw"));
        ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
        // After a refusal the button comes back by itself, while the alert is still waiting to be
        // closed.
        ASSERT_TRUE(testing_support::waitUntil([screen] { return screen->confirmBtn->isUserInteractionEnabled(); }));
        EXPECT_EQ(look(screen), QStringLiteral("img_xgzl_queding"));
        // The comparison is with a list of one, so a second alert raised for the same answer would
        // fail the test.
        EXPECT_EQ(rooms_testing::alertTextsClosingEach(), QStringList{c.shown});
        EXPECT_EQ(screen->bankAddressField->text(), QStringLiteral("上海市浦东新区"));
        navigation->popToRootViewController(false);
        // Sets the member's guid again, so that the next case starts signed in whatever this
        // answer did to the session.
        UserManager::sharedUser()->setGuid(awkwardGuid);
    }
}

TEST_F(BankCardTest, TheButtonStaysBusyUntilTheChangeAnswersOrFails)
{
    ManualClock clock;
    // One handler serves both halves of the test, told apart by the password: the first change
    // sends it empty and gets no answer, the second sends "pw" and has its connection dropped.
    server.on("GET", changeBankCardPath, [](const RecordedRequest &request) {
        return request.query.queryItemValue("password").isEmpty() ? FakeReply::hang() : FakeReply::drop();
    });
    bankVC *screen = openCard(2);
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    ASSERT_TRUE(server.waitForRequests(changeBankCardPath, 1));
    // Time is moved by hand, so 20 seconds without an answer pass at once. That is not yet enough
    // to end the change.
    clock.advance(20000);
    EXPECT_EQ(look(screen), QStringLiteral("img_xgzl_queding_hui"));
    EXPECT_FALSE(screen->confirmBtn->isUserInteractionEnabled()) << "still out: the button stays busy";

    navigation->popViewController(false);
    // The request belongs to no screen that could end it by closing. This is needed because the
    // operator may already have acted on it, and the member still has to be told.
    EXPECT_EQ(testing_support::requestsUnderWay(), 1) << "leaving the form does not end the change";
    ASSERT_TRUE(testing_support::waitUntilAnswered(40000)) << "its time limit does";
    EXPECT_EQ(shownAlertText(), UncertainOutcome::text(UncertainOutcome::bankCard))
        << "the member learns where to look though the screen has gone";
    pressOk();
    screen = openCard(2);
    screen->passField->setText(QStringLiteral("pw"));
    ASSERT_TRUE(view_testing::tap(screen->confirmBtn));
    ASSERT_TRUE(server.waitForRequests(changeBankCardPath, 2));
    ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlertText().isEmpty(); }));
    EXPECT_EQ(alertText(), UncertainOutcome::text(UncertainOutcome::bankCard)) << "the change may have gone through";
    // Unlike after a plain refusal, the button waits for OK here. Since the outcome is unknown, a
    // second change should not be sent before the member has read where to look.
    EXPECT_FALSE(screen->confirmBtn->isUserInteractionEnabled()) << "back once the member has read it";
    pressOk();
    EXPECT_TRUE(screen->confirmBtn->isUserInteractionEnabled());
    EXPECT_EQ(look(screen), QStringLiteral("img_xgzl_queding"));
}

TEST_F(BankCardTest, TheSuccessAlertOutlivingItsScreenPopsNothing)
{
    bankVC *screen = openCard(2);
    // With this screen above, the card is not the top one when its change succeeds.
    navigation->pushViewController(new ViewController, false);  // another screen above the card
    // Turns null when the screen is destroyed, which a plain pointer would not show.
    QPointer<bankVC> card = screen;
    // Called directly, because the confirm button lies under the other screen and cannot be
    // tapped.
    screen->bindingBank();
    ASSERT_TRUE(server.waitForRequests(changeBankCardPath, 1));
    EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
    navigation->popToRootViewController(false);
    // The screen has to be really gone before OK is pressed, or the press would not test an alert
    // that has outlived it.
    ASSERT_TRUE(testing_support::waitUntil([card] { return card.isNull(); }));
    pressOk();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}
