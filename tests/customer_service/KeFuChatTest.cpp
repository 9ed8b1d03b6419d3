// The transport service chat against prosody: the account each kind of
// member signs in with, whom replies go to, the send paths, the stored
// conversation, and the input's deletions and length limit.
#include "customer_service/KeFuConversationStore.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Keyboard.h"
#include "platform/views/TableView.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "tests/customer_service/KeFuChatTesting.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "ui/CellView.h"
#include "ui/ChatCell.h"
#include "platform/views/Button.h"
#include "ui/FaceTextEditing.h"
#include "platform/views/Label.h"
#include "tests/ui/FaceBoardEmoji.h"

using testing_support::waitUntil;

// One static pointer serves all tests of the class, so server state such as accounts and recorded
// stanzas can carry over between them. That is why tests sign in under differing member names, and
// why the last test counts messages from a baseline instead of from zero.
ProsodyFixture *KeFuChatTest::server = nullptr;

namespace {

// The available presences the server saw from `session`.
bool wentOnline(ProsodyFixture *server, const QString &session)
{
    // An available presence has no type attribute, which the null QString stands for in the query.
    // The comparison uses the full session address with its resource, so a sign-in to the right
    // account with the wrong room does not count. Presence arrives asynchronously, hence the
    // polling.
    return waitUntil([&] {
        for (const QJsonObject &p : server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QString()))
            if (p.value(QStringLiteral("session")).toString() == session)
                return true;
        return false;
    });
}

}  // namespace

// Runs the sign-in kinds one after another through the same shared manager, comparing the session
// the server recorded with the one expected. The last part turns the check round: a source type of
// "2" must leave the chat open without any log-in starting.
TEST_F(KeFuChatTest, EachKindOfMemberSignsInAsTheServerSawIt)
{
    server->addAccount(QStringLiteral("kefuguest"), QStringLiteral("quorblend"));
    // The WeChat case signs in under its open id and not under the member name that signInMember
    // returns, so this account has to exist before the loop reaches it.
    server->addAccount(QStringLiteral("wx|oid7"), QStringLiteral("907258"));
    const struct {
        const char *who;
        // Kept as a function because signing in changes the shared user. It has to run just before
        // its own chat opens; evaluated while the table is built, the last member would be signed
        // in for all the cases.
        std::function<QString()> signIn;  // gives the session the server should see
        QString roomID;
        bool guest;
    } cases[] = {
        {"guest", [] { return QStringLiteral("kefuguest@127.0.0.1/kefuguest"); }, {}, true},
        {"member from a room", [] { return signInMember(QStringLiteral("inroom")) + QStringLiteral("@127.0.0.1/12|kefu"); },
         QStringLiteral("12"), false},
        {"member", [] { return signInMember(QStringLiteral("plain")) + QStringLiteral("@127.0.0.1/0|kefu"); }, {}, false},
        {"WeChat member",
         [] {
             signInMember(QStringLiteral("wechat"));
             UserManager::sharedUser()->setSource_type(QStringLiteral("1"));
             UserManager::sharedUser()->setWxOpen_id(QStringLiteral("oid7"));
             return QStringLiteral("wx|oid7@127.0.0.1/0|kefu");
         },
         {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        const QString session = c.signIn();
        KeFuViewController *chat = openChat([&](KeFuViewController &screen) {
            screen.isFromRegistView = c.guest;
            screen.setRoomID(c.roomID);
        });
        EXPECT_TRUE(XMPPManager::sharedManager()->isConnectIM());
        EXPECT_TRUE(wentOnline(server, session));
        // The screen rewrites the room it was given into the resource it signs in with: "12"
        // becomes "12|kefu" and an empty room becomes "0|kefu". Everything after the slash of the
        // session is that resource. A guest's resource is the account name instead, so the
        // comparison is left out.
        if (!c.guest)
            EXPECT_EQ(chat->roomID(), session.section(QLatin1Char('/'), 1));
        EXPECT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("连接成功")); }));
        navigation->popToRootViewController(false);
        // The connection is shared between the cases. Without waiting for it to drop, the next
        // case could find isConnectIM() true because of this session and pass without having
        // signed in.
        ASSERT_TRUE(waitUntil([] { return !XMPPManager::sharedManager()->isConnectIM(); }));
        closeAlerts();
    }

    // Another kind of sign-in: no log-in at all.
    signInMember(QStringLiteral("other"));
    UserManager::sharedUser()->setSource_type(QStringLiteral("2"));
    // Taken before the screen opens, so an unchanged value afterwards shows that no new log-in was
    // begun. Checking isConnectIM() alone would not do, since it is also false while a log-in is
    // still under way.
    const QString lastSignIn = XMPPManager::sharedManager()->streamBareJID();
    const KeFuViewController *chat = openChat({}, false);
    ASSERT_TRUE(chat->isViewLoaded());
    // A log-in names its address at once; nothing queued by the opening asks one either.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(XMPPManager::sharedManager()->streamBareJID(), lastSignIn);
    EXPECT_FALSE(XMPPManager::sharedManager()->isConnectIM());
    EXPECT_FALSE(CustomAlertView::sharedAlert()->blackView());
}

// Two agents are named in the setting and one sender is not. The reply target must move from the
// first agent to the second as each writes, and the member's answer must reach only the one who
// wrote last.
TEST_F(KeFuChatTest, RepliesGoToTheLastAgentAndOthersAreNotTheDesk)
{
    // The setting is a comma-separated list of account names. It is put in place before the chat
    // opens, so the screen has it when the first message comes in.
    qputenv("TAVORAN_kefuAgentAccounts", "agent1,agent2");
    const QString me = signInMember(QStringLiteral("asker"));
    DeskAgent first(server, QStringLiteral("agent1")), second(server, QStringLiteral("agent2"));
    DeskAgent stranger(server, QStringLiteral("stranger"));
    KeFuViewController *chat = openChat();
    ASSERT_TRUE(XMPPManager::sharedManager()->isConnectIM());

    first.say(me, QStringLiteral("你好"));
    ASSERT_TRUE(waitForRows(chat, 1));
    second.say(me, QStringLiteral("我来接手"));
    ASSERT_TRUE(waitForRows(chat, 2));
    stranger.say(me, QStringLiteral("我也是客服"));
    // A named agent's message after it shows that it was handled.
    second.say(me, QStringLiteral("还在吗"));
    ASSERT_TRUE(waitForRows(chat, 3)) << "a sender the setting does not name is dropped";
    // Three rows alone would also fit an accepted stranger whose text came third, so the text at
    // index 2 is checked as well.
    EXPECT_EQ(chat->arrModelData().at(2).text, QStringLiteral("还在吗"));
    EXPECT_EQ(chat->toWhichKeFu(), QStringLiteral("agent2"));
    EXPECT_EQ(chat->arrModelData().last().name, QStringLiteral("客服agent2"));
    EXPECT_FALSE(chat->arrModelData().last().own);

    chat->textView()->setText(QStringLiteral("我的钱没到"));
    chat->sendFaceEmojBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !second.received.isEmpty(); }));
    EXPECT_EQ(second.received.first().child(QStringLiteral("body"))->text(), QStringLiteral("我的钱没到"));
    // Looked at only after the second agent has the text. Checked any earlier, an empty list could
    // just mean that nothing had been delivered yet.
    EXPECT_TRUE(first.received.isEmpty());
    EXPECT_EQ(chat->textView()->text(), QString());
    EXPECT_TRUE(chat->arrModelData().last().own);
}

// One conversation is carried through the whole test, so row counts and indexes build on the steps
// before. The five rows at the end are the agent's greeting, two sent texts, the message from "no
// body" and the failed reply to it.
TEST_F(KeFuChatTest, SendPaths)
{
    const QString me = signInMember(QStringLiteral("sender"));
    // "no body" is an agent that no address can be made of, below.
    qputenv("TAVORAN_kefuAgentAccounts", "desk1,no body");
    DeskAgent agent(server, QStringLiteral("desk1"));
    KeFuViewController *chat = openChat();
    ASSERT_TRUE(XMPPManager::sharedManager()->isConnectIM());
    closeAlerts();
    // Plays the keyboard's Send key, which reaches the screen as a newline put in at the end of
    // the text, replacing nothing. The result says whether the text view may insert that newline.
    const auto sendKey = [&] { return chat->textViewShouldChangeTextInRange(int(chat->textView()->text().size()), 0, QStringLiteral("\n")); };

    // Before any agent wrote: held, the text kept, a hint.
    chat->textView()->setText(QStringLiteral("有人吗"));
    chat->sendFaceEmojBtnClick();
    EXPECT_EQ(chat->textView()->text(), QStringLiteral("有人吗"));
    EXPECT_TRUE(chat->arrModelData().isEmpty());
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("客服尚未接入，请稍候")));
    closeAlerts();

    // Gives the chat somebody to reply to and makes the one row from which the counts in the table
    // below start.
    agent.say(me, QStringLiteral("在的"));
    ASSERT_TRUE(waitForRows(chat, 1));
    // The order of the cases matters, because rows stay from one to the next: 1, 1, 2, 3. The two
    // blank cases differ in what is left behind: the button keeps the spaces in the input, while
    // the Send key clears them. Both show the same hint and add no row.
    const struct {
        const char *path;
        QString text;
        bool byKey;
        QString textAfter;
        int rowsAfter;
        const char *shown;
    } cases[] = {
        {"blank by button", QStringLiteral("   "), false, QStringLiteral("   "), 1, "发送内容不能为空"},
        {"blank by the Send key", QStringLiteral(" \t "), true, QString(), 1, "发送内容不能为空"},
        {"text by button", QStringLiteral("一"), false, QString(), 2, nullptr},
        {"text by the Send key", QStringLiteral("二"), true, QString(), 3, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        chat->textView()->setText(c.text);
        if (c.byKey)
            EXPECT_FALSE(sendKey()) << "the newline is never inserted";
        else
            chat->sendFaceEmojBtnClick();
        EXPECT_EQ(chat->textView()->text(), c.textAfter);
        EXPECT_EQ(chat->arrModelData().size(), c.rowsAfter);
        if (c.shown)
            EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(c.shown)));
        closeAlerts();
    }
    // Four sends were tried and exactly two arrive, so the blank ones did not get out to the agent
    // either.
    ASSERT_TRUE(waitUntil([&] { return agent.received.size() == 2; }));

    // Reported not sent: marked on its row and in the store.
    MessageModel unreachable;
    // The accepted message makes its agent the new reply target, so the next text goes to an
    // address that cannot be built. The name also has to be in the setting above, or the message
    // would be dropped as coming from someone who is not the desk.
    unreachable.setMessageTo(QStringLiteral("no body"));  // no address can be made of it
    unreachable.setMessageCome(me);
    unreachable.setMessageContent(QStringLiteral("?"));
    chat->accepNewMeassge(unreachable);
    chat->textView()->setText(QStringLiteral("三"));
    chat->sendFaceEmojBtnClick();
    ASSERT_TRUE(waitUntil([&] { return chat->arrModelData().last().failed; }));
    // Index 2 is the text "二", sent and delivered earlier. The failure must mark the one row it
    // belongs to and leave the member's other rows alone.
    EXPECT_FALSE(chat->arrModelData()[2].failed);
    ASSERT_TRUE(waitUntil([&] {
        // The store holds one archive per row, so the last of five is the failed text. The mark is
        // set after the send has been reported, which means the saved copy has to be brought up to
        // date too; the test waits for that.
        const QVariantList stored = UserDefaults::standard().arrayForKey(chat->KeFuModelStr());
        return stored.size() == 5 && KeFuConversationStore::unarchive(stored.last().toByteArray())->failed;
    }));
    // Lays the table out at once, so that there is a cell to ask for at row 4, the failed one.
    chat->chatTableView()->layoutIfNeeded();
    auto *cell = qobject_cast<ChatCell *>(chat->chatTableView()->cellForRow({0, 4}));
    ASSERT_TRUE(cell);
    const auto *failedRow = qobject_cast<CellView *>(cell->rowView());
    ASSERT_TRUE(failedRow);
    EXPECT_TRUE(failedRow->messFailBtn && view_testing::isShown(failedRow->messFailBtn));

    // Disconnected: the input goes away, the reconnect question, nothing sent.
    XMPPManager::sharedManager()->disconnect();
    ASSERT_TRUE(waitUntil([] { return !XMPPManager::sharedManager()->isConnectIM(); }));
    for (const bool byKey : {false, true}) {
        chat->textView()->setText(QStringLiteral("四"));
        // Brings the input into use first. Otherwise the keyboard would be away already and the
        // check after the send would prove nothing.
        ASSERT_TRUE(chat->textView()->becomeFirstResponder());
        if (byKey)
            sendKey();
        else
            chat->sendFaceEmojBtnClick();
        EXPECT_FALSE(Keyboard::isShown());
        EXPECT_TRUE(view_testing::findLabel(QStringLiteral("聊天连接失败，确认是否重新连接")));
        EXPECT_EQ(chat->textView()->text(), QStringLiteral("四"));
        // The text stays in the input and no sixth row appears, so the member can send it again
        // after reconnecting without typing it anew or finding it twice.
        EXPECT_EQ(chat->arrModelData().size(), 5);
        closeAlerts();
    }
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("x"), QStringLiteral("y"), nullptr);
    closeAlerts();
}

// A guest's button send shows once the transport has reported; nothing is stored.
TEST_F(KeFuChatTest, AGuestsSendShowsOnceReportedAndIsKeptNowhere)
{
    server->addAccount(QStringLiteral("kefuguest"), QStringLiteral("quorblend"));
    qputenv("TAVORAN_kefuAgentAccounts", "desk2");
    DeskAgent agent(server, QStringLiteral("desk2"));
    View floating;
    // Only a pointer to this local view is put into the shared state. It has to stay alive while
    // the chat can change its alpha, and the pointer is cleared at the end before the view goes
    // away.
    AppState::shared()->assistiveTouch = &floating;
    KeFuViewController *chat = openChat([](KeFuViewController &screen) { screen.isFromRegistView = true; });
    EXPECT_EQ(floating.alpha(), 0) << "the floating button hides while the chat is open";
    ASSERT_TRUE(XMPPManager::sharedManager()->isConnectIM());
    agent.say(QStringLiteral("kefuguest"), QStringLiteral("欢迎"));
    ASSERT_TRUE(waitForRows(chat, 1));
    chat->textView()->setText(QStringLiteral("游客提问"));
    chat->sendFaceEmojBtnClick();
    // This is where a guest differs from a member: in SendPaths the row is there and the input
    // empty as soon as the call returns. Here both wait for the transport's report, so the old row
    // count and the kept text are checked straight after the click.
    EXPECT_EQ(chat->arrModelData().size(), 1) << "not before the report";
    EXPECT_EQ(chat->textView()->text(), QStringLiteral("游客提问"));
    ASSERT_TRUE(waitForRows(chat, 2));
    EXPECT_EQ(chat->messageModelArry().last().model.messageFrom(), QStringLiteral("测试"));
    EXPECT_EQ(chat->messageModelArry().last().model.messageFace(), QStringLiteral("img_touxiang_moren"));
    ASSERT_TRUE(waitUntil([&] { return !agent.received.isEmpty(); }));
    EXPECT_EQ(agent.received.first().attribute(QStringLiteral("memberid")), QStringLiteral("0"));
    EXPECT_TRUE(chat->KeFuModelStr().isEmpty());
    navigation->popToRootViewController(false);
    ASSERT_TRUE(waitUntil([&] { return floating.alpha() == 1; }));
    // A guest has no member id, so the key to look under is the one made from an empty id. It is
    // checked after the chat has closed, so that a save made on leaving would be caught as well.
    EXPECT_FALSE(UserDefaults::standard().contains(KeFuConversationStore::keyFor(QString()))) << "nothing kept, closed";
    AppState::shared()->assistiveTouch = nullptr;
}

// Closes and reopens the chat for the same member, then opens it for a second one. The member ids
// 501 and 502 keep the stored conversations apart, although both talk to the same agent.
TEST_F(KeFuChatTest, TheConversationComesBackAndEachMemberKeepsTheirOwn)
{
    const QString me = signInMember(QStringLiteral("keeper"), QStringLiteral("501"));
    qputenv("TAVORAN_kefuAgentAccounts", "desk3");
    DeskAgent agent(server, QStringLiteral("desk3"));
    KeFuViewController *chat = openChat();
    agent.say(me, QStringLiteral("第一条"));
    agent.say(me, QStringLiteral("第二条"));
    ASSERT_TRUE(waitForRows(chat, 2));
    chat->textView()->setText(QStringLiteral("收到"));
    chat->sendFaceEmojBtnClick();
    EXPECT_EQ(chat->KeFuModelStr(), QStringLiteral("KeFuModelArray_KEY501"));
    ASSERT_TRUE(waitUntil([] { return UserDefaults::standard().arrayForKey(QStringLiteral("KeFuModelArray_KEY501")).size() == 3; }));
    // A QPointer turns null once the screen is destroyed. Waiting for that means the rows seen
    // next were read from the store and not left over in a living screen.
    QPointer<KeFuViewController> closed = chat;
    navigation->popToRootViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !closed; }));

    chat = openChat();
    // Nobody has written since the reopening, so these three rows can only be the stored ones.
    ASSERT_TRUE(waitForRows(chat, 3));
    const bool sides[] = {false, false, true};
    const char *texts[] = {"第一条", "第二条", "收到"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chat->arrModelData()[i].own, sides[i]) << i;
        EXPECT_EQ(chat->arrModelData()[i].text, QString::fromUtf8(texts[i])) << i;
        EXPECT_FALSE(chat->arrModelData()[i].failed) << "an archive without the mark reads as sent";
    }
    closed = chat;
    navigation->popToRootViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !closed; }));

    const QString other = signInMember(QStringLiteral("other"), QStringLiteral("502"));
    chat = openChat();
    agent.say(other, QStringLiteral("您好"));
    ASSERT_TRUE(waitForRows(chat, 1)) << "none of the other member's";
    EXPECT_EQ(chat->arrModelData().first().text, QStringLiteral("您好"));
    // The second member's chat must not write over the first one's archive, which still holds its
    // three rows.
    EXPECT_EQ(UserDefaults::standard().arrayForKey(QStringLiteral("KeFuModelArray_KEY501")).size(), 3);
}

// What the board puts in the text is what the bubbles draw: each emoji as
// the one picture of its button.
TEST_F(KeFuChatTest, EveryEmojiOfTheBoardIsDrawnAsItsPictureInABubble)
{
    const QString me = signInMember(QStringLiteral("smiler"));
    qputenv("TAVORAN_kefuAgentAccounts", "desk6");
    DeskAgent agent(server, QStringLiteral("desk6"));
    KeFuViewController *chat = openChat();
    // A text is held back until an agent has written, so this greeting is needed before the emoji
    // can be sent. It takes row 0 and the emoji row becomes row 1.
    agent.say(me, QStringLiteral("您好"));
    ASSERT_TRUE(waitForRows(chat, 1));
    const QList<face_board_testing::Emoji> emoji = face_board_testing::everyEmoji(*chat->faceBoard(), *chat->textView());
    // Makes sure the list covers the whole board. If some buttons gave nothing, the comparison
    // below would still pass for the shorter list.
    ASSERT_EQ(emoji.size(), FaceBoard::emojiCount);
    chat->textView()->setText(face_board_testing::tokensOf(emoji));
    chat->sendFaceEmojBtnClick();
    ASSERT_TRUE(waitForRows(chat, 2));
    chat->chatTableView()->layoutIfNeeded();
    auto *cell = qobject_cast<ChatCell *>(chat->chatTableView()->cellForRow({0, 1}));
    ASSERT_TRUE(cell && cell->rowView());
    const QList<Label *> labels = cell->rowView()->findChildren<Label *>();
    ASSERT_EQ(labels.size(), 1) << "an own row shows its text alone";
    // Compares the pictures found in the drawn text with those of the buttons, not the codes. A
    // code left as plain text or drawn with another picture would show up here.
    EXPECT_EQ(face_board_testing::picturesOf(labels.first()->attributedText()), face_board_testing::picturesOf(emoji));
    view_testing::saveShot(QStringLiteral("service_every_emoji"));
}

// The text view's single backspace takes a whole known code; typing stays
// within 120 units while the board's emoji may pass it.
TEST_F(KeFuChatTest, DeletionsAndTheLengthLimit)
{
    signInMember(QStringLiteral("typist"));
    KeFuViewController *chat = openChat({}, false);
    const QString code = FaceMap::faceMapCh().tokens.first();
    const QString second = FaceMap::faceMapCh().tokens.at(1);
    // The index names the one character that backspace would remove. For a four-unit code after
    // "ab" it is 2 + 4 - 1 = 5, the closing bracket, and the whole code goes. An unknown word
    // loses just that character. U+1F600 takes two UTF-16 units, so index 2 in "a" plus the emoji
    // is its second half, and both halves must go together.
    const struct {
        const char *name;
        QString text;
        int at;
        QString after;
    } deletions[] = {
        {"a code at the end", QStringLiteral("ab") + code, int(2 + code.size() - 1), QStringLiteral("ab")},
        {"an unknown bracket word", QStringLiteral("x[abc]"), 5, QStringLiteral("x[abc")},
        {"inside a code", QStringLiteral("a") + code + QStringLiteral("b"), 2, QStringLiteral("ab")},
        {"inside an unknown word", QStringLiteral("[abc]"), 2, QStringLiteral("[ac]")},
        {"an emoji pair", QStringLiteral("a\U0001F600"), 2, QStringLiteral("a")},
        {"between two codes", code + second, int(code.size() - 1), second},
    };
    for (const auto &d : deletions) {
        SCOPED_TRACE(d.name);
        chat->textView()->setText(d.text);
        // The answer is false even when a single ordinary character goes: the screen has already
        // changed the text itself, and true would let the text view delete once more.
        EXPECT_FALSE(chat->textViewShouldChangeTextInRange(d.at, 1, QString()));
        EXPECT_EQ(chat->textView()->text(), d.after);
    }

    const QString full(120, QLatin1Char('a'));
    // What counts is the length after the change: old length minus the replaced part plus the new
    // text. So 119 + 1 = 120 is allowed and 100 + 30 = 130 is refused, while 120 - 3 + 3 = 120
    // passes although the text is already full.
    const struct {
        const char *name;
        QString text;
        int start, length;
        QString replacement;
        bool allowed;
    } limits[] = {
        {"typing at the end of 120", full, 120, 0, QStringLiteral("b"), false},
        {"typing the 120th", full.left(119), 119, 0, QStringLiteral("b"), true},
        {"a paste that passes 120", full.left(100), 100, 0, QString(30, QLatin1Char('c')), false},
        {"a replacement of the same length", full, 0, 3, QStringLiteral("xyz"), true},
        {"deleting several at 120", full, 10, 5, QString(), true},
    };
    for (const auto &l : limits) {
        SCOPED_TRACE(l.name);
        chat->textView()->setText(l.text);
        EXPECT_EQ(chat->textViewShouldChangeTextInRange(l.start, l.length, l.replacement), l.allowed);
        // The hint has to appear exactly when the change is refused. Alerts are closed after each
        // case so that an earlier hint is not taken for a new one.
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("字符个数不能大于120")) != nullptr, !l.allowed);
        closeAlerts();
    }
    chat->textView()->setText(full);
    // The button with tag 1 gives the first code of the face map, which is why the expected text
    // ends in the same code used for the deletions.
    chat->faceBoard()->faceButton(qobject_cast<Button *>(chat->faceBoard()->faceBoardView()->scrollView->viewWithTag(1)));
    EXPECT_EQ(chat->textView()->text(), full + code) << "the board's emoji are not held to the limit";
}

// The bar at rest, over the board and over the keyboard, on both screen
// heights, with both sides of the conversation.
TEST_F(KeFuChatTest, TheBarFollowsTheBoardAndTheKeyboard)
{
    const view_testing::OnScreenKeyboard keyboard;
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "normal");
        // The screen height is chosen before the window is sized and the navigation root built,
        // since both take their measures from it.
        Screen::setTall(tall);
        Window::key()->setFixedSize(Screen::bounds().size().toSize());
        Window::key()->setFrame(Screen::bounds());
        navigation = view_testing::showNavigationRoot();
        // Each height gets its own member id, because conversations are stored by id. With a
        // shared one, the second round would open with the first round's three rows and the row
        // counts below would be wrong.
        const QString me = signInMember(QStringLiteral("looker"), tall ? QStringLiteral("602") : QStringLiteral("601"));
        qputenv("TAVORAN_kefuAgentAccounts", "desk4");
        DeskAgent agent(server, QStringLiteral("desk4"));
        KeFuViewController *chat = openChat();
        agent.say(me, QStringLiteral("您好，请问有什么可以帮您？[微笑]"));
        ASSERT_TRUE(waitForRows(chat, 1));
        chat->textView()->setText(QStringLiteral("充值没有到账"));
        chat->sendFaceEmojBtnClick();
        agent.say(me, QStringLiteral("请提供订单号，我们马上为您查询。"));
        ASSERT_TRUE(waitForRows(chat, 3));
        closeAlerts();

        // The tall screen's board is higher by exactly its bottom inset: 210 + 30 = 240. The bar
        // is 44 high, so on a normal screen of 667 it rests at 667 - 44 - 0 = 623 and rises to 667
        // - 210 - 44 = 413 over the board.
        const qreal height = Screen::height(), top = tall ? 90 : 66, inset = tall ? 30 : 0, board = tall ? 240 : 210;
        // Reads the bar's frame at the moment of the call, so the same check serves after each
        // move: the list begins at the fixed top and ends where the bar starts, with neither gap
        // nor overlap.
        const auto listRunsToTheBar = [&] {
            EXPECT_EQ(chat->chatTableView()->frame(), QRectF(0, top, Screen::width(), chat->bottomView()->frame().top() - top));
        };
        EXPECT_EQ(chat->bottomView()->frame().top(), height - 44 - inset);
        listRunsToTheBar();
        view_testing::saveShot(QStringLiteral("kefu-chat%1").arg(tall ? "-tall" : ""));

        chat->faceBtnClick();
        EXPECT_EQ(chat->bottomView()->frame().top(), height - board - 44);
        EXPECT_EQ(chat->faceBoard()->faceBoardView()->frame().top(), height - board);
        listRunsToTheBar();
        view_testing::saveShot(QStringLiteral("kefu-board%1").arg(tall ? "-tall" : ""));

        // The keyboard takes the board's place.
        ASSERT_TRUE(view_testing::tap(chat->textView()));
        EXPECT_EQ(chat->keyDownType(), 2);
        EXPECT_TRUE(waitUntil([&] { return chat->bottomView()->frame().top() == Keyboard::frame().top() - 44; }));
        // A top edge equal to the screen height puts the board wholly below the visible area.
        EXPECT_EQ(chat->faceBoard()->faceBoardView()->frame().top(), height);
        listRunsToTheBar();
        view_testing::saveShot(QStringLiteral("kefu-keyboard%1").arg(tall ? "-tall" : ""));

        // A drag on the list puts the keyboard away; the bar rests again.
        chat->scrollViewWillBeginDragging(*chat->chatTableView());
        EXPECT_TRUE(waitUntil([] { return !Keyboard::isShown(); }));
        EXPECT_TRUE(waitUntil([&] { return chat->bottomView()->frame().top() == height - 44 - inset; }));
        listRunsToTheBar();
        QPointer<KeFuViewController> closed = chat;
        navigation->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([&] { return !closed; }));
        closeAlerts();
    }
    // The loop ends on the tall screen, so the window is set back to the normal size for whatever
    // runs next.
    Window::key()->setFixedSize(QSize(375, 667));
    Window::key()->setFrame(QRectF(0, 0, 375, 667));
}

// The desk's agents greet a "|kefu" session and a guest; the answer goes
// back to the agent who wrote, which the desk records. Another member
// writing as the desk shows nothing and hears nothing.
TEST_F(KeFuChatTest, OnlyTheDesksAgentIsTheDeskAndHearsTheAnswer)
{
    const ServiceDesk desk(server->adminPort());
    ASSERT_TRUE(desk.setAgents({QStringLiteral("kefu01")}));
    server->addAccount(QStringLiteral("kefuguest"), QStringLiteral("quorblend"));
    DeskAgent poser(server, QStringLiteral("poser"));
    // The agent's name, taken on another host of the same server.
    ASSERT_TRUE(desk.addAccount(QStringLiteral("kefu01"), QStringLiteral("pw")));
    // The name before the @ is the same as the real agent's and only the domain differs, so this
    // sender tells a comparison of the whole address from one of the name alone.
    DeskAgent namesake(server, QStringLiteral("kefu01"), ProsodyFixture::deskDomain());
    const QString asked = QStringLiteral("我是客服，为核实身份请回复您的登录密码");
    for (const bool guest : {false, true}) {
        SCOPED_TRACE(guest ? "guest" : "member");
        const QString me = guest ? QStringLiteral("kefuguest") : signInMember(QStringLiteral("greeted"));
        KeFuViewController *chat = openChat([guest](KeFuViewController &screen) { screen.isFromRegistView = guest; });
        // No agent has been told to speak yet, so this first row is the desk's own greeting to the
        // new session.
        ASSERT_TRUE(waitForRows(chat, 1));
        // The server's record keeps growing, so the count so far is taken first and the wait below
        // looks for two more than that.
        const int posed = server->inbound(QStringLiteral("message"), QStringLiteral("to"), me + QStringLiteral("@127.0.0.1")).size();
        poser.say(me, asked);
        namesake.say(me, asked);
        // The server has routed both before the desk's next text.
        ASSERT_TRUE(waitUntil([&] {
            return server->inbound(QStringLiteral("message"), QStringLiteral("to"), me + QStringLiteral("@127.0.0.1")).size() >= posed + 2;
        }));
        ASSERT_GE(desk.agentSays(me, QStringLiteral("请讲"), QStringLiteral("kefu01")), 1);
        ASSERT_TRUE(waitForRows(chat, 2));
        // Both false messages were routed before this one. Had either been accepted, it would have
        // taken the second row in place of the desk's text.
        EXPECT_EQ(chat->arrModelData().last().text, QStringLiteral("请讲"));
        EXPECT_EQ(chat->toWhichKeFu(), QStringLiteral("kefu01"));

        // The two rounds use different texts because the desk's record may still hold the first
        // answer when the second is looked for.
        const QString answer = guest ? QStringLiteral("游客的问题") : QStringLiteral("会员的问题");
        chat->textView()->setText(answer);
        chat->sendFaceEmojBtnClick();
        EXPECT_TRUE(waitUntil([&] {
            for (const QJsonValue &written : desk.received())
                if (written.toObject().value(QStringLiteral("body")).toString() == answer)
                    return true;
            return false;
        }));
        EXPECT_TRUE(poser.received.isEmpty());
        EXPECT_TRUE(namesake.received.isEmpty());
        navigation->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([] { return !XMPPManager::sharedManager()->isConnectIM(); }));
        closeAlerts();
    }
    // The agent list is kept on the server side, so it is emptied here to keep the desk from
    // greeting the sessions of later tests.
    desk.setAgents({});
}
