/*
 * Drives the lobby tab that lists notices and personal messages, and checks its rows, dots, badge,
 * hints, paging and requests. A case fills `desk` with entries, shows the tab and then reads the
 * views or the requests the server recorded. Cases that need a refusal, an odd answer or a delay
 * put their own handler on the list path and leave the other requests to desk.listReply(). Loading
 * is asynchronous, so settle() comes between an action and the check of its result, except where
 * the state during loading is what matters.
 */
#include "lobby/DynamicsCell.h"
#include "lobby/MessageCountVC.h"
#include "lobby/ReadNoticeSet.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/lobby/NoticesScreens.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// These dates lie around the limit for a dot: the notice of 10 June is expected to have one, that
// of 9 June none. The limit is not a plain span of six times 24 hours before `today`, since 23:00
// on 9 June is only 5 days and 10 hours earlier.
const QString today = QStringLiteral("2026-06-15 09:00:00");
const QString fiveDaysBack = QStringLiteral("2026-06-10 09:00:00");
const QString sixDaysBack = QStringLiteral("2026-06-09 23:00:00");
const QString future = QStringLiteral("2026-06-20 09:00:00");

class DynamicsScreenTest : public NoticesScreenTest {
protected:
    DynamicsCell *row(int index) const
    {
        // The cast is unchecked, so it relies on the table using DynamicsCell for its rows. The
        // result is null when the table has no cell for that row.
        return static_cast<DynamicsCell *>(tab->tableView->cellForRow(IndexPath{0, index}));
    }
    // Titles of the rows on screen, with "•" after those that show their dot.
    QStringList rows() const
    {
        QStringList shown;
        // Rows without a cell are skipped, so the list can be shorter than numberOfRows(). Cases
        // about the full length of a list therefore use the table or the data arrays.
        for (int i = 0; i < tab->tableView->numberOfRows(0); ++i)
            if (const DynamicsCell *cell = row(i))
                shown << cell->messageLabel->text() + (cell->pointIma->isHidden() ? QString() : QStringLiteral("•"));
        return shown;
    }
    // A hidden label counts as no hint even if it still holds an old text.
    QString hint() const { return tab->tishiLab->isHidden() ? QString() : tab->tishiLab->text(); }
    bool shown(const View *view) const { return !view->isHidden(); }
    // Null when the top controller is of another type, so asserting the result also proves that
    // the detail page was opened.
    MessageCountVC *openedDetail() const { return qobject_cast<MessageCountVC *>(navigation->topViewController()); }
};

}  // namespace

TEST_F(DynamicsScreenTest, RecentNoticesNotYetOpenedShowADotAndTheBadge)
{
    // Notice 3 gets no dot because of its age and notice 5 because it is in the member's read set.
    // Notice 4 is dated ahead of `today` and still counts as recent.
    desk.notices = {noticeEntry(1, today), noticeEntry(2, fiveDaysBack), noticeEntry(3, sixDaysBack),
                    noticeEntry(4, future), noticeEntry(5, today)};
    ReadNoticeSet::add(QStringLiteral("10001"), QStringLiteral("5"));
    tab = showTab();

    EXPECT_EQ(rows(), QStringList({"公告1•", "公告2•", "公告3", "公告4•", "公告5"}));
    EXPECT_EQ(row(0)->timeLabel->text(), QStringLiteral("2026-06-15"));
    EXPECT_TRUE(shown(tab->newgg));
    // There are no personal messages here, so the badge checked next comes from the notices alone.
    EXPECT_FALSE(shown(tab->newmessage));
    EXPECT_TRUE(root->badgeShown());
    EXPECT_TRUE(tab->types());
    EXPECT_TRUE(shown(tab->tongzhiXian));
    EXPECT_FALSE(shown(tab->xiaoxiXian));
    EXPECT_EQ(tab->BuddyMessageBtn->titleColor(), QColor(59, 133, 255));
    EXPECT_EQ(tab->SystemMessageBtn->titleColor(), QColor(143, 143, 143));
    EXPECT_EQ(hint(), QString());
    // The whole query text is compared, so the order of the parameters is fixed too. It differs
    // between the two lists, and only the personal one names the member.
    EXPECT_EQ(listRequests("1", "-1").value(0).query.toString(), QStringLiteral("type=1&Isread=-1&page=1&pagesize=10"));
    EXPECT_EQ(listRequests("2", "-1").value(0).query.toString(),
              QStringLiteral("memberid=10001&type=2&page=1&pagesize=10&Isread=-1"));
    EXPECT_FALSE(listRequests("2", "0").isEmpty()) << "the unread-message check";
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("notices_tab")).isEmpty());
}

TEST_F(DynamicsScreenTest, TheBadgeFollowsUnreadMessagesAndTheNoticesDot)
{
    struct Case {
        const char *what;
        QJsonArray notices;
        QJsonArray messages;
        bool messagesDot;
        bool badge;
    };
    // The badge is expected when either the messages' dot or a recent notice calls for it. The
    // last entry belongs to member 10002 and must not count for 10001, even though the server
    // holds it.
    const Case cases[] = {
        {"unread message, no notice", {}, {messageEntry(9, "10001", "0", today)}, true, true},
        {"no unread message, old notice", {noticeEntry(1, sixDaysBack)}, {messageEntry(9, "10001", "1", today)},
         false, false},
        {"no unread message, recent notice", {noticeEntry(1, today)}, {}, false, true},
        {"someone else's unread message", {}, {messageEntry(9, "10002", "0", today)}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        desk.notices = c.notices;
        desk.messages = c.messages;
        tab = showTab();
        EXPECT_EQ(shown(tab->newmessage), c.messagesDot);
        EXPECT_EQ(root->badgeShown(), c.badge);
        // Shown by another screen, it hides only when nothing here is unread.
        root->numberLab->setHidden(false);
        tab->getmessage();
        settle();
        EXPECT_EQ(root->badgeShown(), c.badge);
        // Takes this round's screen off the window before the next round builds another one.
        Window::key()->setRootViewController(nullptr);
    }
}

TEST_F(DynamicsScreenTest, AnUnreadCheckWithoutAnAnswerLeavesDotsAndBadgeAndAsksNoNotices)
{
    tab = showTab();
    // The badge is turned on by hand because the empty desk would leave it off, and then nothing
    // could be seen to change.
    root->numberLab->setHidden(false);
    server.on("GET", messageListPath, [this](const RecordedRequest &request) {
        // The answer carries the flag of a success but has text where the list should be. It is
        // given only to the unread check; list requests are still answered normally.
        if (request.query.queryItemValue(QStringLiteral("Isread")) == QLatin1String("0"))
            return FakeReply::json(QJsonObject{{"flag", 1}, {"result", "none"}});
        return FakeReply::json(desk.listReply(request));
    });
    // Counted just before the click, so that any notices request the click leads to would raise
    // the number.
    const qsizetype checksBefore = listRequests("1", "-1").size();
    tab->SystemMsgClick();
    settle();
    EXPECT_TRUE(root->badgeShown());
    EXPECT_FALSE(shown(tab->newmessage));
    EXPECT_EQ(listRequests("1", "-1").size(), checksBefore) << "no new-notice check without an answer";
}

TEST_F(DynamicsScreenTest, NoticesPageByTenAndKeepTheirRows)
{
    // Ten entries fill page 1 exactly, so the screen cannot yet know that there are no more and
    // the first pull has to ask for page 2.
    desk.notices = noticeEntries(1, 10, sixDaysBack);
    tab = showTab();
    ASSERT_EQ(tab->dataArr().size(), 10);
    EXPECT_EQ(tab->pagesize(), 10);

    tab->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(askedPages("1").last(), 2);
    EXPECT_EQ(tab->page(), 2);
    // pagesize() follows the number of entries in the latest answer: 10 after page 1, 0 after the
    // empty page 2. With fewer than ten, the next pull sends nothing and the footer changes to
    // NoMoreData.
    EXPECT_EQ(tab->pagesize(), 0) << "an empty page 2 is counted";
    EXPECT_EQ(tab->dataArr().size(), 10);
    EXPECT_FALSE(tab->refreshFooter->isRefreshing());

    const qsizetype asked = askedPages("1").size();
    tab->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(askedPages("1").size(), asked) << "no more data";
    EXPECT_EQ(tab->refreshFooter->state(), RefreshControl::State::NoMoreData);

    showTabAgain();
    EXPECT_EQ(askedPages("1").size(), asked) << "showing the tab beyond page 1 does not reload it";
    EXPECT_FALSE(tab->pageplus());

    // The server now has no notices at all, so the refresh of page 1 brings an empty list and the
    // ten old rows must survive it.
    desk.notices = {};
    tab->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(askedPages("1").last(), 1);
    EXPECT_EQ(tab->dataArr().size(), 10) << "an empty refresh keeps the rows";
    EXPECT_EQ(tab->tableView->numberOfRows(0), 10);
    EXPECT_FALSE(tab->refreshHeader->isRefreshing());
}

TEST_F(DynamicsScreenTest, AFailedNoticesPage2IsAskedAgainByTheNextPull)
{
    // Fourteen entries make a full page of 10 and a second one of 4.
    desk.notices = noticeEntries(1, 14, sixDaysBack);
    tab = showTab();
    // The handler captures this by reference, so switching it off later changes the answers
    // without installing another handler.
    bool failPage2 = true;
    server.on("GET", messageListPath, [&](const RecordedRequest &request) {
        if (failPage2 && request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("2"))
            return FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "busy"}});
        return FakeReply::json(desk.listReply(request));
    });
    tab->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(tab->dataArr().size(), 10);
    // The page number moves on only with a successful answer. Had it gone to 2 here, the next pull
    // would ask for page 3 and notices 11 to 14 would be left out.
    EXPECT_EQ(tab->page(), 1);
    EXPECT_EQ(hint(), QString()) << "a refused page 2 shows no hint over the rows";

    failPage2 = false;
    tab->refreshFooter->beginRefreshing();
    settle();
    // The last two requests were both for page 2, the refused one and its repeat.
    EXPECT_EQ(askedPages("1").mid(askedPages("1").size() - 2), QList<int>({2, 2}));
    EXPECT_EQ(tab->dataArr().size(), 14);
    EXPECT_EQ(tab->tableView->numberOfRows(0), 14);
    EXPECT_EQ(tab->dataArr().value(13).Title(), QStringLiteral("公告14"));
}

TEST_F(DynamicsScreenTest, PersonalMessagesPageAndTheirHints)
{
    // Odd ids are unread ("0") and even ids read ("1"), so dots are expected on messages 1, 3, 5,
    // 7 and 9.
    for (int id = 1; id <= 10; ++id)
        desk.messages.append(messageEntry(id, "10001", id % 2 ? "0" : "1", today));
    tab = showTab();
    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    settle();
    EXPECT_FALSE(tab->types());
    EXPECT_TRUE(shown(tab->xiaoxiXian));
    EXPECT_EQ(tab->SystemMessageBtn->titleColor(), QColor(59, 133, 255));
    EXPECT_EQ(rows().mid(0, 3), QStringList({"消息1•", "消息2", "消息3•"}));
    // The read marks lie in the same order as the messages, one for each row.
    EXPECT_EQ(tab->messReadArr().mid(0, 2), QStringList({"0", "1"}));

    tab->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(askedPages("2").last(), 2);
    // Personal messages have a page number and a count of their own, separate from page() and
    // pagesize() of the notices.
    EXPECT_EQ(tab->messpage(), 2);
    EXPECT_EQ(tab->messpagesize(), 0);
    EXPECT_EQ(tab->messArr().size(), 10);
    EXPECT_EQ(hint(), QString()) << "no hint for an empty page 2 over rows";

    ASSERT_TRUE(view_testing::tap(tab->BuddyMessageBtn));
    settle();
    // No notices were ever put on the desk, so going back to that list shows its own empty text.
    EXPECT_EQ(hint(), QStringLiteral("暂无公告"));
    server.on("GET", messageListPath, [this](const RecordedRequest &request) {
        // The refusal has its flag as the text "0", where the page 2 case sends the number 0; both
        // must count as a failure. Only notices are refused, so the messages list can still load
        // afterwards.
        if (request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("1"))
            return FakeReply::json(QJsonObject{{"flag", "0"}, {"msg", "x"}});
        return FakeReply::json(desk.listReply(request));
    });
    tab->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(hint(), QStringLiteral("获取失败"));

    // Returning to the list asks the server again, which now has nothing. The ten messages stay,
    // and the failure hint of the other list must not remain over them.
    desk.messages = {};
    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    settle();
    EXPECT_EQ(tab->messArr().size(), 10) << "an empty refresh keeps the messages";
    EXPECT_EQ(hint(), QString());
}

TEST_F(DynamicsScreenTest, TheHintWhileAskingAndForAnEmptyMessagesList)
{
    // The 300 ms delay keeps the answers away long enough for the hint shown during loading to be
    // read.
    server.on("GET", messageListPath,
              [this](const RecordedRequest &request) { return FakeReply::json(desk.listReply(request)).delayed(300); });
    // The screen is built by hand here. Other cases read rows right after showTab(), which means
    // it waits for the answers, and the loading hint would be gone by then.
    tab = new DynamicsViewController;
    root = new NoticesTabRoot(tab);
    navigation = new NavigationController(root);
    Window::key()->setRootViewController(navigation);
    Window::key()->show();
    EXPECT_EQ(hint(), QStringLiteral("获取中..."));
    settle();
    EXPECT_EQ(hint(), QStringLiteral("暂无公告"));
    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    // Read directly after the tap, before settle(), while the messages request is still open.
    EXPECT_EQ(hint(), QStringLiteral("获取中..."));
    settle();
    EXPECT_EQ(hint(), QStringLiteral("暂无消息"));
}

TEST_F(DynamicsScreenTest, OpeningANoticeWithADotAddsItToTheReadSet)
{
    desk.notices = {noticeEntry(1, today), noticeEntry(2, sixDaysBack)};
    tab = showTab();
    // The old notice is opened first: it has no dot, so opening it must not add anything to the
    // read set.
    ASSERT_TRUE(view_testing::tap(row(1)));
    ASSERT_TRUE(openedDetail());
    // The detail page gets 1 for a notice; the personal message case expects 2.
    EXPECT_EQ(openedDetail()->types(), 1);
    EXPECT_EQ(openedDetail()->messageM().Id(), QStringLiteral("2"));
    EXPECT_TRUE(ReadNoticeSet::read(QStringLiteral("10001")).isEmpty()) << "an old notice shows no dot";

    navigation->popViewController(false);
    settle();
    ASSERT_TRUE(view_testing::tap(row(0)));
    EXPECT_EQ(ReadNoticeSet::read(QStringLiteral("10001")), QStringList({"1"}));
    EXPECT_TRUE(server.requests(markReadPath).isEmpty()) << "notices are read on the device only";
    // Coming back must refresh the dots: notice 1 has lost its own and notice 2 never had one, so
    // the tab's notices dot goes as well.
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(rows(), QStringList({"公告1", "公告2"}));
    EXPECT_FALSE(shown(tab->newgg));
}

TEST_F(DynamicsScreenTest, OpeningAPersonalMessageMarksItReadAtOnce)
{
    desk.messages = {messageEntry(41, "10001", "0", today), messageEntry(42, "10001", "0", today)};
    // The ids contain "&" and a space, which have to be escaped in a query. Unescaped,
    // memberid=100&01 would be read as member 100 followed by a separate parameter 01.
    UserManager::sharedUser()->setMemberid(QStringLiteral("100&01"));
    // toObject() gives a copy, so the changed object is assigned back through the reference;
    // without that the desk would keep the old entries.
    for (QJsonValueRef entry : desk.messages) {
        QJsonObject message = entry.toObject();
        message.insert(QStringLiteral("MemberId"), QStringLiteral("100&01"));
        message.insert(QStringLiteral("Id"), message.value(QStringLiteral("Id")).toInt() == 41 ? "4 1&x" : "42");
        entry = message;
    }
    tab = showTab();
    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    settle();
    ASSERT_TRUE(view_testing::tap(row(0)));
    // The mark changes with the tap itself, before the server is known to have received the
    // request.
    EXPECT_EQ(tab->messReadArr(), QStringList({"1", "0"}));
    ASSERT_TRUE(openedDetail());
    EXPECT_EQ(openedDetail()->types(), 2);
    ASSERT_TRUE(server.waitForRequests(markReadPath, 1));
    // The fully encoded form is compared, since a decoded one could hide whether the space was
    // escaped: "4 1&x" must be sent as 4%201%26x.
    EXPECT_EQ(server.requests(markReadPath).value(0).query.toString(QUrl::FullyEncoded),
              QStringLiteral("memberid=100%2601&messageid=4%201%26x"));
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(rows(), QStringList({"消息41", "消息42•"}));
}

TEST_F(DynamicsScreenTest, ANewMemberGetsTheirOwnMessagesAndDots)
{
    desk.notices = {noticeEntry(1, today), noticeEntry(2, today)};
    desk.messages = {messageEntry(31, "10001", "0", today), messageEntry(32, "10002", "0", today)};
    // Member 10002 has already read notice 1 and member 10001 has read nothing, so the two must
    // see different dots on the same notices.
    ReadNoticeSet::add(QStringLiteral("10002"), QStringLiteral("1"));
    tab = showTab();
    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    settle();
    EXPECT_EQ(rows(), QStringList({"消息31•"}));

    // The member changes while the personal messages are open and the same tab object stays in
    // use, so anything kept from 10001 would show up below.
    UserManager::sharedUser()->setMemberid(QStringLiteral("10002"));
    showTabAgain();
    EXPECT_EQ(tab->membID(), QStringLiteral("10002"));
    EXPECT_TRUE(tab->types()) << "the notices list shows";
    EXPECT_EQ(rows(), QStringList({"公告1", "公告2•"})) << "dots by the new member's own set";
    EXPECT_EQ(listRequests("2", "-1").last().query.queryItemValue(QStringLiteral("memberid")), QStringLiteral("10002"));
    // The messages are loaded for the new member too, although the notices list is the one
    // showing. A single entry with id 32 means that message 31 was replaced and not added to.
    ASSERT_EQ(tab->messArr().size(), 1);
    EXPECT_EQ(tab->messArr().value(0).Id(), QStringLiteral("32"));
    // Changing members must not write to the earlier member's read set.
    EXPECT_EQ(ReadNoticeSet::read(QStringLiteral("10001")), QStringList());
}

TEST_F(DynamicsScreenTest, TheLocalDataSetFillsBothListsWithDots)
{
    QFile file(QStringLiteral(LOCAL_DATA_SET));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The clock source is replaced before the tab loads, because the number of dots expected below
    // depends on the age of the notices.
    Clock::setSource({});
    // toObject() gives an empty object when a key is missing or the text is not valid JSON. Such a
    // file would leave the desk without entries and fail at the row counts below.
    desk = MessageDesk::fromDataSet(QJsonDocument::fromJson(file.readAll()).object().value("messages").toObject());
    tab = showTab();
    EXPECT_EQ(tab->dataArr().size(), 10);
    EXPECT_EQ(rows().filter(QStringLiteral("•")).size(), 4) << "the notices of the last six days";
    EXPECT_TRUE(root->badgeShown());
    EXPECT_TRUE(shown(tab->newmessage));
    // The data set has 12 notices, so the second page adds the last two to the first ten.
    tab->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(tab->dataArr().size(), 12);

    ASSERT_TRUE(view_testing::tap(tab->SystemMessageBtn));
    settle();
    // Two of the three personal messages are unread.
    EXPECT_EQ(rows().filter(QStringLiteral("•")).size(), 2);
    EXPECT_EQ(rows().size(), 3);
}
