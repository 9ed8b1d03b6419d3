/*
 * Runs the message detail, the member's message list and the notices tab's banner as real views on
 * the key window. The lists are answered by the fixture's desk through its fake server, while the
 * detail gets its message directly and the banner comes from user defaults. Data has to be in the
 * desk or the store before a screen opens, and the checks then read labels, frames and cells as
 * well as the requests the server recorded.
 */
#include "agency/ShareViewController.h"
#include "lobby/LobbyBanner.h"
#include "lobby/MessageCountVC.h"
#include "lobby/MessageTableViewCell.h"
#include "lobby/MessageViewController.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "tests/lobby/NoticesScreens.h"
#include "ui/WPAdView.h"
#include <QAccessible>

namespace {

const QString addTime = QStringLiteral("2026-06-15 09:30:00");

class MessageScreensTest : public NoticesScreenTest {
protected:
    // The detail of `message` pushed over a plain screen.
    MessageCountVC *openDetail(const QJsonObject &message, int types)
    {
        // The plain screen at the bottom gives the detail something to go back to, so a working
        // back button leaves a stack of one.
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
        auto *detail = new MessageCountVC;
        // Message and types are both set before the push, so they are in place whenever the view
        // loads.
        detail->setMessageM(MessageMode::withDictionary(message));
        detail->setTypes(types);
        navigation->pushViewController(detail, false);
        // Forces the layout now, because the tests read frames straight after this call without
        // running the event loop.
        detail->view()->layoutIfNeeded();
        return detail;
    }
    MessageViewController *openMyMessages()
    {
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
        auto *screen = new MessageViewController;
        navigation->pushViewController(screen, false);
        // By the return the first page has been answered, so a test that needs the waiting state
        // can't use this helper.
        settle();
        return screen;
    }
    // A hidden label reads as empty, so one comparison covers both the text and whether it is
    // shown.
    static QString shownText(const Label *label) { return label->isHidden() ? QString() : label->text(); }
};

}  // namespace

TEST_F(MessageScreensTest, TheDetailScrollsTitleTimeAndBodyAsOneReadOnlyText)
{
    MessageCountVC *detail = openDetail(
        QJsonObject{{"Title", "维护公告"}, {"Message", "今晚23:00至24:00暂停销售。"}, {"Add_Time", addTime}}, 1);
    EXPECT_EQ(Images::nameOf(detail->titleImg()->image()), QStringLiteral("img_gonggaoxiangqing_zi"));
    EXPECT_EQ(detail->heightLine, Screen::height() - 63) << "a short text fills the screen";
    EXPECT_EQ(detail->neirongLab->lineSpacing(), 5);
    // The leading line breaks keep the body clear of the title and time, which lie in the same
    // scroll view. A one-line title takes three, a two-line title four.
    EXPECT_EQ(detail->textLabel->text(), QStringLiteral("\n\n\n今晚23:00至24:00暂停销售。"));
    EXPECT_EQ(detail->textLabel->lineSpacing(), 5);
    EXPECT_FALSE(detail->textLabel->isUserInteractionEnabled()) << "nothing to edit or select";
    EXPECT_EQ(detail->textView->frame(), QRectF(10, FatherViewController::navigationViewHeight(), Screen::width() - 20,
                                                Screen::height() - FatherViewController::navigationViewHeight()));
    Label *title = view_testing::findLabel(QStringLiteral("维护公告"));
    Label *time = view_testing::findLabel(addTime);
    ASSERT_TRUE(title && time);
    EXPECT_TRUE(detail->textView->isAncestorOf(title));
    EXPECT_EQ(title->frame(), QRectF(5, 10, Screen::width() - 30, 20));
    EXPECT_TRUE(detail->textView->isAncestorOf(time));
    // The time sits 10 below the title: 10 + 20 + 10 = 40.
    EXPECT_EQ(time->frame(), QRectF(5, 40, Screen::width() - 30, 14));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("notice_detail")).isEmpty());

    // Looks the button up by its accessible name. The cast comes first, so views of other types
    // are never asked for an accessible interface.
    const QList<View *> back = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("返回"); });
    ASSERT_EQ(back.size(), 1);
    ASSERT_TRUE(view_testing::tap(back.first()));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(MessageScreensTest, ALongTitleTakesTwoLinesAndALongBodyScrollsWithIt)
{
    // Forty lines make the body taller than the screen, without which the scrolling below would
    // prove nothing.
    QString body;
    for (int i = 1; i <= 40; ++i)
        body += QStringLiteral("第%1条：充值到账后请核对余额，如有疑问请联系在线客服。\n").arg(i);
    MessageCountVC *detail = openDetail(
        QJsonObject{{"Title", "关于调整充值通道、提现时间与周末回水活动规则的重要通知，请各位会员仔细阅读"},
                    {"Message", body}, {"Add_Time", addTime}},
        2);
    EXPECT_EQ(Images::nameOf(detail->titleImg()->image()), QStringLiteral("img_xiaoxineirong_zi"));
    EXPECT_TRUE(detail->textLabel->text().startsWith(QStringLiteral("\n\n\n\n第1条")));
    EXPECT_GT(detail->heightLine, Screen::height() - 63);
    EXPECT_EQ(detail->heightLine,
              detail->titleLab->frame().height() + detail->neirongLab->frame().height() + 45);
    Label *time = view_testing::findLabel(addTime);
    ASSERT_TRUE(time);
    // Two title lines push the time down by one line of 20, from 40 to 60.
    EXPECT_EQ(time->frame().top(), 60);

    ScrollView *text = detail->textView;
    ASSERT_GT(text->contentSize().height(), text->bounds().height());
    // Measured in window coordinates, since a frame is relative to its parent and wouldn't show
    // the scrolling.
    const QPointF before = time->mapTo(Window::key(), QPoint());
    text->setContentOffset(QPointF(0, 100));
    detail->view()->layoutIfNeeded();
    EXPECT_EQ(time->mapTo(Window::key(), QPoint()).y(), before.y() - 100) << "the time scrolls with the text";
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("message_detail_long")).isEmpty());
}

TEST_F(MessageScreensTest, MyMessagesPageMarkReadAndLeaveTheBadgeAlone)
{
    // Twelve messages make one full page of 10 and a rest of 2. Only message 2 starts as read.
    for (int id = 1; id <= 12; ++id)
        desk.messages.append(messageEntry(id, "10001", id == 2 ? "1" : "0", addTime));
    // Constructing it registers it as the app's tab bar, so it must exist before the screen opens
    // to catch a badge being raised.
    BadgeTabRoot badge;
    MessageViewController *screen = openMyMessages();
    EXPECT_EQ(screen->dataArr().size(), 10);
    EXPECT_EQ(screen->gueren(), 10);
    EXPECT_EQ(shownText(screen->tishiLab), QString());
    auto *first = static_cast<MessageTableViewCell *>(screen->tableView->cellForRow(IndexPath{0, 0}));
    auto *second = static_cast<MessageTableViewCell *>(screen->tableView->cellForRow(IndexPath{0, 1}));
    // The casts above are unchecked and pass a null on, so a row without a cell stops the test
    // here.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->biaotiLab->text(), QStringLiteral("消息1"));
    EXPECT_EQ(first->neirongLab->text(), QStringLiteral("消息1的内容"));
    // The cell keeps only the date part of the time.
    EXPECT_EQ(first->timeLab->text(), QStringLiteral("2026-06-15"));
    EXPECT_FALSE(first->imagdian->isHidden());
    EXPECT_TRUE(second->imagdian->isHidden());
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("my_messages")).isEmpty());

    // The second page adds the last two messages: 10 + 2 = 12.
    screen->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(screen->dataArr().size(), 12);
    EXPECT_EQ(screen->page(), 2);
    // Pulling once more finds the end already known: the footer says so and no page 3 is
    // requested.
    screen->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(screen->refreshFooter->state(), RefreshControl::State::NoMoreData);
    EXPECT_EQ(askedPages("2"), QList<int>({1, 2}));

    // Paging may have moved the table, so row 0 is brought back into view and its cell fetched
    // again instead of trusting the earlier pointer.
    screen->tableView->setContentOffset(QPointF());
    screen->tableView->layoutIfNeeded();
    first = static_cast<MessageTableViewCell *>(screen->tableView->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(view_testing::tap(first));
    EXPECT_TRUE(first->imagdian->isHidden()) << "the dot goes at once";
    EXPECT_EQ(screen->readArr().value(0), QStringLiteral("1"));
    // The dot is hidden without waiting for the server, so the request has to be awaited
    // separately.
    ASSERT_TRUE(server.waitForRequests(markReadPath, 1));
    EXPECT_EQ(server.requests(markReadPath).value(0).query.toString(), QStringLiteral("memberid=10001&messageid=1"));
    auto *detail = qobject_cast<MessageCountVC *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->types(), 2);
    EXPECT_EQ(detail->messageM().Title(), QStringLiteral("消息1"));

    EXPECT_TRUE(listRequests("2", "0").isEmpty()) << "no unread checks here";
    EXPECT_TRUE(listRequests("1", "-1").isEmpty());
    // Eleven unread messages were loaded, yet the badge stays hidden.
    EXPECT_FALSE(badge.badgeShown());
}

TEST_F(MessageScreensTest, MyMessagesSaysSoWhenThereAreNone)
{
    // The desk holds no messages, and the 300 ms delay keeps the waiting text up long enough to be
    // checked.
    server.on("GET", messageListPath,
              [this](const RecordedRequest &request) { return FakeReply::json(desk.listReply(request)).delayed(300); });
    // Built by hand because openMyMessages settles first, by which time the waiting text is gone.
    navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->show();
    auto *screen = new MessageViewController;
    navigation->pushViewController(screen, false);
    EXPECT_EQ(shownText(screen->tishiLab), QStringLiteral("获取中..."));
    EXPECT_EQ(screen->tishiLab->frame(), QRectF((Screen::width() - 120) / 2, (Screen::height() - 25) / 2, 120, 25));
    settle();
    EXPECT_EQ(shownText(screen->tishiLab), QStringLiteral("暂无消息"));
}

TEST_F(MessageScreensTest, TheNoticesTabShowsTheStoredBannerAndOpensWhatItNames)
{
    tab = showTab();
    EXPECT_EQ(tab->adView(), nullptr) << "no stored banner list, no banner";
    // The old tab leaves the window before the store changes, and a new one is built for the next
    // stored value.
    Window::key()->setRootViewController(nullptr);

    // An empty list is not the same as no list: it gives a banner of four blank pages.
    UserDefaults::standard().setArray(QStringLiteral("ADModelArray_KEY"), {});
    tab = showTab();
    ASSERT_TRUE(tab->adView());
    EXPECT_EQ(tab->adView()->adDataArray(), QStringList(4, QString()));
    EXPECT_EQ(tab->adView()->frame(), LobbyBanner::frame());
    Window::key()->setRootViewController(nullptr);

    ADModel rules;
    rules.img_url = QStringLiteral("/ad/rules.png");
    rules.sort_index = QStringLiteral("0");
    ADModel share;
    share.img_url = QStringLiteral("/ad/share.png");
    share.sort_index = QStringLiteral("3");
    UserDefaults::standard().setArray(
        QStringLiteral("ADModelArray_KEY"),
        {KeyedArchive::archive(rules.encodeWithCoder()), QByteArray("not an archive"),
         KeyedArchive::archive(share.encodeWithCoder())});
    tab = showTab();
    ASSERT_TRUE(tab->adView());
    EXPECT_EQ(tab->adView()->adDataArray(), QStringList({"/ad/rules.png", "/ad/share.png"}))
        << "an entry that does not unarchive is skipped";
    EXPECT_EQ(tab->adObjArray().size(), 2);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("notices_tab_banner")).isEmpty());

    // Pages count from 1 here, after the broken entry is dropped, so 2 is the share advert
    // although it was stored third.
    tab->adView()->adBtnClick(2);
    // The result of the wait is ignored; after a timeout the check below fails.
    testing_support::waitUntil([this] { return qobject_cast<ShareViewController *>(navigation->topViewController()); });
    EXPECT_TRUE(qobject_cast<ShareViewController *>(navigation->topViewController()));
}
