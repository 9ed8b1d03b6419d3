/*
 * Runs the agent's account-opening screen against a fake server, in both of its modes: the first
 * load, registration, the short link with its QR code, copying and sharing. A test sets the
 * replies it needs, opens the screen through the fixture and then waits on screen text, alerts or
 * recorded requests, because answers arrive asynchronously. The server, album, navigation stack
 * and alerts are shared with the base fixture. Tests that loop over cases therefore pop their
 * screen each time, and either clear the recorded requests or count from a starting value.
 */
#include "agency/DelegateUserViewController.h"
#include "agency/ShareSheet.h"
#include "platform/core/ManualClock.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Application.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/TextField.h"
#include "tests/agency/AgencyScreens.h"
#include "tests/platform/media/QrDecoding.h"
#include "tests/support/LogCapture.h"
#include "ui/UncertainOutcome.h"

#include <QAccessible>
#include <QJsonDocument>

namespace {

// The label shows this link with a blank in front, while the QR code holds it without one, so the
// tests add the blank themselves.
const QString shortLink = QStringLiteral("http://127.0.0.1:8888/r/Ab12Cd");

class AgentCentreTest : public AgencyScreenTest {
protected:
    // The type is set before the controller is handed to open(), so the screen never appears
    // without its mode.
    DelegateUserViewController *openCentre(int type)
    {
        auto *centre = new DelegateUserViewController;
        centre->setType(type);
        return open(centre);
    }
    // The four requests of a load have been answered.
    bool loaded(DelegateUserViewController *centre)
    {
        // The link label and tishiL are judged by what they show, but the condition and share
        // requests only by having arrived, so a test that reads what those two lead to waits for
        // that separately. The share count must be exactly 1: a second screen opened on the same
        // record would make it 2 and the wait would run out, which is why the requests are cleared
        // first.
        return testing_support::waitUntil([&] {
            return !centre->lianjieLab->text().isEmpty() && !server.requests(agency_replies::conditionPath).isEmpty() &&
                   (centre->tishiL->isHidden() || centre->tishiL->text() == QStringLiteral("获取失败")) && server.requests(agency_replies::shareUrlPath).size() == 1;
        });
    }
    void fillForm(DelegateUserViewController *centre, const QString &account, const QString &password,
                  const QString &password2)
    {
        centre->userText->setText(account);
        centre->passText->setText(password);
        centre->pass2Text->setText(password2);
    }
    // press() takes a point instead of a view, so the middle of the view is converted out of the
    // view's own coordinates.
    static QPointF centreOf(View *view) { return view->convertPoint(view->bounds().center(), nullptr); }
    // Button states are compared by the name of their picture, which shows a locked or ready look
    // without comparing pixels.
    static QString backgroundOf(Button *button) { return Images::nameOf(button->backgroundImage()); }
};

}  // namespace

// Opens the screen once per mode with the same data. Title, id text, right tab and VIP section
// differ between the modes, while the request parameters are expected to be the same: the share
// request carries type 2 even when the screen is of type 1.
TEST_F(AgentCentreTest, TheTwoModesLoadAllFourRequestsAndShowTheirOwnTitleIdAndVipSection)
{
    struct Case {
        int type;
        QString titleImage, idText, rightTab;
        bool vipShown;
    };
    const QList<Case> cases{
        {1, "img_dailikaihu_zi", "您的代理ID为:10001", "img_lianjiekaihu", false},
        {2, "img_dailikaihu_zi-1", "您的分享ID为:10001", "img_fenxianglianjie", true},
    };
    for (const Case &c : cases) {
        // A fresh record for each case keeps the single-request checks below, and the one in
        // loaded(), valid the second time round.
        server.clear();
        agency_replies::serve(server, agency_replies::dataSet());
        DelegateUserViewController *centre = openCentre(c.type);
        ASSERT_TRUE(loaded(centre)) << c.type;
        EXPECT_EQ(Images::nameOf(centre->titleImg()->image()), c.titleImage);
        EXPECT_EQ(centre->delegateIDLab->text(), c.idText);
        // Both texts have eight characters before the number, so the red is looked up at index 8
        // and index 0 must have no colour of its own. This shows that only part of the label is
        // coloured.
        const qsizetype idAt = c.idText.indexOf(QStringLiteral("10001"));
        EXPECT_EQ(centre->delegateIDLab->attributedText().attributesAt(idAt).foregroundColor, QColor(217, 32, 48));
        EXPECT_FALSE(centre->delegateIDLab->attributedText().attributesAt(0).foregroundColor.has_value());
        EXPECT_EQ(backgroundOf(centre->openClientRig), c.rightTab);
        EXPECT_EQ(decoded(onlyQuery(agency_replies::shareUrlPath), "type"), "2");
        // This guid has a slash and a plus, characters that a careless encoding of the query could
        // change, so the decoded value must match exactly.
        EXPECT_EQ(decoded(onlyQuery(agency_replies::shareUrlPath), "guid"), "g/1+2");
        EXPECT_EQ(decoded(onlyQuery(agency_replies::shortUrlPath), "memberid"), "10001");
        EXPECT_EQ(decoded(onlyQuery(agency_replies::waterRatePath), "type"), "1");
        EXPECT_EQ(server.requests(agency_replies::conditionPath).size(), 1);
        // loaded() does not look at the rows, so they are awaited here before anything is read
        // from the table.
        ASSERT_TRUE(testing_support::waitUntil([&] { return centre->dataArr().size() == 4; }));
        // The condition may have been asked but not yet answered; the VIP text below depends on
        // that answer.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(view_testing::isShown(centre->vipL2), c.vipShown);
        EXPECT_EQ(view_testing::isShown(centre->tableView), c.vipShown);
        if (c.vipShown) {
            EXPECT_EQ(centre->vipL2->text(), QStringLiteral("1.条件:VIP分享所发展的用户每天投注满 20 次;"));
            EXPECT_TRUE(view_testing::findLabel(QStringLiteral("10000-100000")));
            EXPECT_TRUE(view_testing::findLabel(QStringLiteral("1.5%")));
        }
        // Turns to the side with the link and QR code, so that the picture shows it laid out.
        centre->openClientRigClick();
        centre->view()->layoutIfNeeded();
        EXPECT_FALSE(view_testing::saveShot(QStringLiteral("agent_centre_mode%1").arg(c.type)).isEmpty());
        navigation->popViewController(false);
    }
}

// The password is typed twice but must travel once, under its own key, with the member's id as
// pid. The test also checks that nothing of it reaches the log.
TEST_F(AgentCentreTest, RegisterSendsTheAccountAndOnePasswordEscapedWithTheMemberAsParent)
{
    DelegateUserViewController *centre = openCentre(1);
    // Unescaped, this password would break the query apart: it would read as password=a followed
    // by a parameter b, giving four items instead of three. The blank and the Chinese character
    // test the rest of the encoding.
    fillForm(centre, QStringLiteral("Agent01"), QStringLiteral("a&b=c 密"), QStringLiteral("a&b=c 密"));
    // Capturing starts before the tap, so lines written while the request is being built are
    // included.
    LogCapture log;
    ASSERT_TRUE(view_testing::tap(centre->quedingBut));
    // The lock is checked right after the tap, with no waiting, because a second tap before the
    // reply would otherwise send a second registration.
    EXPECT_FALSE(centre->quedingBut->isUserInteractionEnabled());
    EXPECT_EQ(backgroundOf(centre->quedingBut), "img_daili_queding_hui");
    ASSERT_TRUE(server.waitForRequests(agency_replies::registerPath, 1));
    const QUrlQuery query = server.requests(agency_replies::registerPath).first().query;
    // Comparing the whole list also catches an extra parameter, such as the repeated password, or
    // a changed order.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"user_name", "Agent01"}, {"password", "a&b=c 密"}, {"pid", "10001"}}));
    // Waiting for the outcome lets the log cover the handling of the reply as well as the sending.
    ASSERT_TRUE(testing_support::waitUntil([] { return !alertText().isEmpty(); }));
    // An escaped address would hold a%26b instead of a&b, so the parameter name is searched for
    // too.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("password")) || line.contains(QStringLiteral("a&b"))) << line.toStdString();
}

// Each case sends one registration, reads its outcome and then sends a second. The button must
// stay locked while the alert is up and work again after it closes. After a dropped reply nobody
// can tell whether the account was made, so those alerts carry an extra text that differs between
// the two modes.
TEST_F(AgentCentreTest, TheConfirmButtonComesBackOnceEachOutcomeHasBeenRead)
{
    const QString lostLead = QStringLiteral("提示|网络不给力,请检查网络\n");
    struct Case {
        QString name;
        int type;
        FakeReply reply;
        QString alert;
    };
    const QList<Case> cases{
        {"success", 1, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "开户成功"}}), "提示|开户成功"},
        {"refused", 1, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "用户名已存在"}}), "提示|用户名已存在"},
        {"lost", 1, FakeReply::drop(), lostLead + UncertainOutcome::text(UncertainOutcome::agentsMembers)},
        {"lost, sharing mode", 2, FakeReply::drop(), lostLead + UncertainOutcome::text(UncertainOutcome::newAccount)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        server.on("GET", agency_replies::registerPath, c.reply);
        // The requests of earlier cases stay on record, two for each, so the fourth case starts
        // from 6 and every count is taken relative to this value.
        const qsizetype before = server.requests(agency_replies::registerPath).size();
        DelegateUserViewController *centre = openCentre(c.type);
        fillForm(centre, QStringLiteral("agent01"), QStringLiteral("secret"), QStringLiteral("secret"));
        ASSERT_TRUE(view_testing::pressByAccessibility(centre->quedingBut));
        ASSERT_TRUE(testing_support::waitUntil([] { return !alertText().isEmpty(); }));
        // Keeps the title and the message, and drops whatever follows a second bar.
        EXPECT_EQ(alertText().section('|', 0, 1), c.alert);
        EXPECT_EQ(server.requests(agency_replies::registerPath).size(), before + 1) << "sent once";
        EXPECT_FALSE(centre->quedingBut->isUserInteractionEnabled()) << "not back before the outcome is read";
        // The result is ignored, since only the effect matters: had this press sent anything, the
        // count after the next one would be before + 3.
        view_testing::pressByAccessibility(centre->quedingBut);
        closeAlerts();
        EXPECT_TRUE(centre->quedingBut->isUserInteractionEnabled());
        EXPECT_EQ(backgroundOf(centre->quedingBut), QLatin1String("img_daili_queding"));
        EXPECT_EQ(centre->userText->text(), "agent01") << "the form keeps its texts";
        // The press the notice covered sent nothing: the next is the second request.
        ASSERT_TRUE(view_testing::pressByAccessibility(centre->quedingBut));
        ASSERT_TRUE(server.waitForRequests(agency_replies::registerPath, int(before) + 2));
        ASSERT_TRUE(testing_support::waitUntil([] { return !alertText().isEmpty(); }));
        EXPECT_EQ(server.requests(agency_replies::registerPath).size(), before + 2);
        closeAlerts();
        navigation->popViewController(false);
    }
}

// The shared alert shows one message at a time, so a registration outcome can be queued behind
// another notice. The button must then be released by the OK of its own message, not by the OK of
// the one in front.
TEST_F(AgentCentreTest, AReplyWhosePopUpWaitsBehindAnotherStillGivesTheButtonBackOnItsOk)
{
    DelegateUserViewController *centre = openCentre(1);
    // Puts a notice up first, so that the registration's message has to wait.
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("您的账号已被封禁"), {});
    fillForm(centre, QStringLiteral("agent01"), QStringLiteral("secret"), QStringLiteral("secret"));
    // Called directly, because the notice lies over the button.
    centre->queding();
    ASSERT_TRUE(server.waitForRequests(agency_replies::registerPath, 1));
    // The normal picture returns once the reply has been handled, while touches stay off until the
    // outcome is closed. The picture thus tells that the reply is in, although its message is not
    // yet visible.
    ASSERT_TRUE(testing_support::waitUntil([&] { return backgroundOf(centre->quedingBut) == QLatin1String("img_daili_queding"); }));
    EXPECT_EQ(alertText(), QStringLiteral("提示|您的账号已被封禁"));
    // Closes the first notice, which lets the queued outcome take its place.
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([] { return alertText() == QStringLiteral("提示|开户成功"); }));
    EXPECT_FALSE(centre->quedingBut->isUserInteractionEnabled());
    closeAlerts();
    EXPECT_TRUE(centre->quedingBut->isUserInteractionEnabled());
}

// A registration already sent must not depend on the screen that sent it: the request is made once
// and its outcome still appears after the controller has been destroyed.
TEST_F(AgentCentreTest, RegisterFinishesAndShowsItsOutcomeAfterTheScreenIsPopped)
{
    // The QPointer becomes null when the controller is deleted, so the test can wait for that
    // without touching a dangling pointer.
    QPointer<DelegateUserViewController> centre = openCentre(1);
    fillForm(centre, QStringLiteral("agent01"), QStringLiteral("secret"), QStringLiteral("secret"));
    centre->queding();
    navigation->popViewController(false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return centre.isNull(); }));
    ASSERT_TRUE(testing_support::waitUntil([] { return alertText() == QStringLiteral("提示|开户成功"); }));
    EXPECT_EQ(server.requests(agency_replies::registerPath).size(), 1);
    closeAlerts();
}

// The two passwords differ only in the case of the last letter, so the comparison has to be
// case-sensitive. The failure is shown as a label, not as an alert, and the button stays usable
// because nothing was sent.
TEST_F(AgentCentreTest, AFailingCheckShowsItsTextAndSendsNothing)
{
    DelegateUserViewController *centre = openCentre(1);
    fillForm(centre, QStringLiteral("agent01"), QStringLiteral("secret"), QStringLiteral("secreT"));
    ASSERT_TRUE(view_testing::tap(centre->quedingBut));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("密码不一致")));
    EXPECT_TRUE(centre->quedingBut->isUserInteractionEnabled());
    // Lets outstanding requests finish first, so that a registration sent by mistake would already
    // be on record.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests(agency_replies::registerPath).isEmpty());
}

// Follows the link from the label to the saved picture: show the tab, hold the QR code, choose
// saving from the sheet, then decode what arrived in the album.
TEST_F(AgentCentreTest, TheShortLinkShowsAfterABlankAndItsQrCodeSavedToTheAlbumReadsBackTheLink)
{
    DelegateUserViewController *centre = openCentre(1);
    ASSERT_TRUE(loaded(centre));
    centre->openClientRigClick();
    EXPECT_EQ(centre->lianjieLab->text(), QLatin1Char(' ') + shortLink);
    EXPECT_EQ(centre->zhenErweima->image().size(), QSize(140, 140));
    EXPECT_TRUE(view_testing::isShown(centre->imageCopy));

    // With a hand-driven clock the long press and the messages need no real waiting.
    ManualClock clock;
    // The press is held for two seconds, well past the point where the sheet opens, to show that
    // holding on does not open another one.
    view_testing::press(centreOf(centre->zhenErweima), clock, 2000);
    EXPECT_TRUE(ActionSheet::isSheetUp()) << "one sheet for a long press that lasts";
    Button *save = view_testing::findButton(QStringLiteral("保存二维码"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->titleColor(), QColor(59, 133, 255));
    EXPECT_EQ(view_testing::findButton(QStringLiteral("取消"))->titleColor(), QColor(51, 51, 51));
    ASSERT_TRUE(view_testing::tap(save));
    ASSERT_TRUE(testing_support::waitUntil([&] { return album.size() == 1; }));
    // Decoding the saved picture proves that the code is readable and holds the link without the
    // label's leading blank.
    EXPECT_EQ(decodedQrCodes(album.first()), QStringList{shortLink});
    EXPECT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("保存二维码成功")) != nullptr; }));
    clock.advance(2000);
}

// The album is made to fail with its own error text, but the user sees the fixed request for
// permission and not the word "denied".
TEST_F(AgentCentreTest, AnAlbumThatRefusesAsksForThePhotoPermission)
{
    albumError = QStringLiteral("denied");
    DelegateUserViewController *centre = openCentre(1);
    ASSERT_TRUE(loaded(centre));
    centre->openClientRigClick();
    // Opens the same sheet as a long press, without needing a clock.
    centre->downErweima();
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("保存二维码"))));
    EXPECT_TRUE(testing_support::waitUntil([] {
        return alertText() == QStringLiteral("提示|此应用没有权限访问您的照片,您可以在‘设置’中启用访问");
    }));
}

// Covers a refused and a dropped request. Both put the failure text in the label, draw no QR code
// and leave the long press without a sheet.
TEST_F(AgentCentreTest, WithoutAShortLinkTheLabelSaysSoAndALongPressDoesNothing)
{
    // The refused reply carries a link all the same, so the test fails if the screen uses shorturl
    // without looking at flag.
    for (const FakeReply &reply : {FakeReply::json(QJsonObject{{"flag", 0}, {"shorturl", "http://x/y"}}), FakeReply::drop()}) {
        server.on("GET", agency_replies::shortUrlPath, reply);
        DelegateUserViewController *centre = openCentre(1);
        // The tab is opened before the answer is awaited, so the label has to change while it is
        // on show.
        centre->openClientRigClick();
        ASSERT_TRUE(testing_support::waitUntil([&] { return centre->lianjieLab->text() == QStringLiteral("获取失败"); }))
            << centre->lianjieLab->text().toStdString();
        EXPECT_TRUE(centre->zhenErweima->image().isNull());
        EXPECT_FALSE(view_testing::isShown(centre->imageCopy));
        ManualClock clock;
        view_testing::press(centreOf(centre->zhenErweima), clock, 1000);
        EXPECT_FALSE(ActionSheet::isSheetUp());
        EXPECT_TRUE(centre->lianjieCopyBut->isUserInteractionEnabled()) << "any first text turns copying on";
        navigation->popViewController(false);
    }
}

// Here the request succeeds but the link is absent or null. Unlike a refusal, this leaves the
// label empty, so copying stays off and the QR view takes no touches.
TEST_F(AgentCentreTest, AnAnswerWithoutTheLinkLeavesNothingToShowCopyOrSave)
{
    for (const QJsonObject &reply : {QJsonObject{{"flag", 1}}, QJsonObject{{"flag", 1}, {"shorturl", QJsonValue::Null}}}) {
        SCOPED_TRACE(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
        server.on("GET", agency_replies::shortUrlPath, FakeReply::json(reply));
        // The condition answers well after the link: once it shows, the link's answer has been read.
        server.on("GET", agency_replies::conditionPath,
                  FakeReply::json(QJsonObject{{"flag", 1}, {"vip_votecount", 5}}).delayed(300));
        // Mode 2 is needed because the marker is read from the VIP text: the served count of 5
        // appears there as 满 5 次.
        DelegateUserViewController *centre = openCentre(2);
        centre->openClientRigClick();
        ASSERT_TRUE(testing_support::waitUntil([centre] { return centre->vipL2->text().contains(QStringLiteral("满 5 次")); }));
        EXPECT_TRUE(centre->lianjieLab->text().isEmpty()) << centre->lianjieLab->text().toStdString();
        EXPECT_TRUE(centre->zhenErweima->image().isNull());
        EXPECT_FALSE(view_testing::isShown(centre->imageCopy));
        EXPECT_FALSE(centre->lianjieCopyBut->isUserInteractionEnabled());
        EXPECT_FALSE(centre->zhenErweima->isUserInteractionEnabled());
        navigation->popViewController(false);
    }
}

// A copy locks the button for about two seconds. On the hand-driven clock the first tap is at 0,
// the ignored one at 1900 and the accepted one at 2100.
TEST_F(AgentCentreTest, TwoCopyTapsWithinTwoSecondsCopyTheBlankAndTheLinkOnce)
{
    ManualClock clock;
    DelegateUserViewController *centre = openCentre(1);
    EXPECT_FALSE(centre->lianjieCopyBut->isUserInteractionEnabled()) << "nothing to copy yet";
    ASSERT_TRUE(loaded(centre));
    centre->openClientRigClick();
    // A known text goes in first, so the link found after the tap must have come from the tap.
    Pasteboard::setString(QStringLiteral("before"));
    ASSERT_TRUE(view_testing::tap(centre->lianjieCopyBut));
    EXPECT_EQ(Pasteboard::string(), QLatin1Char(' ') + shortLink);
    EXPECT_EQ(backgroundOf(centre->lianjieCopyBut), "img_tianxiecunkuan_fuzhihuise");
    // Both copies would write the same text, so the pasteboard is overwritten in between; a second
    // copy would replace this marker.
    Pasteboard::setString(QStringLiteral("between"));
    clock.advance(1900);
    // The result is not checked, since a locked button may not take the tap at all.
    view_testing::tap(centre->lianjieCopyBut);
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("between"));
    clock.advance(200);
    EXPECT_EQ(backgroundOf(centre->lianjieCopyBut), "img_tianxiecunkuan_fuzhi-2");
    ASSERT_TRUE(view_testing::tap(centre->lianjieCopyBut));
    EXPECT_EQ(Pasteboard::string(), QLatin1Char(' ') + shortLink);
    clock.advance(2000);
}

// First the share content is refused and the button only gives a notice. Then it is served, and
// three of the sheet's four targets are tried in turn, each ending in a system alert.
TEST_F(AgentCentreTest, SharingNeedsTheShareContentAndOffersTheFourTargetsInOrder)
{
    server.on("GET", agency_replies::shareUrlPath, FakeReply::json(QJsonObject{{"flag", 0}}));
    DelegateUserViewController *centre = openCentre(2);
    ASSERT_TRUE(server.waitForRequests(agency_replies::shareUrlPath, 1));
    // waitForRequests() only tells that the request arrived; the refusal must also have been
    // answered before the tap means anything.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    const QList<View *> shareButton = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("分享"); });
    ASSERT_EQ(shareButton.size(), 1);
    ASSERT_TRUE(view_testing::tap(shareButton.first()));
    EXPECT_EQ(alertText(), QStringLiteral("提示|网络不畅,无法分享"));
    closeAlerts();
    navigation->popViewController(false);

    // Puts the normal replies back in place of the refusal for the second half.
    server.clear();
    agency_replies::serve(server, agency_replies::dataSet());
    QList<QUrl> opened;
    // Collects the addresses that would leave the app. The lambda refers to the local list, so the
    // opener is reset at the end of the test.
    Application::setURLOpener([&](const QUrl &url) { opened << url; });
    centre = openCentre(2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return centre->shareModel().has_value(); }));
    centre->view()->layoutIfNeeded();
    // target is an index into the sheet's items, in the order of the names checked below: 0 is
    // 微信好友, 2 is 短信 and 3 is 邮件.
    const struct {
        int target;
        QString title, message, button;
    } outcomes[] = {
        {0, "分享失败", "您尚未安装微信，请下载安装", "OK"},
        {2, "分享失败", "此设备不能发送短信", "OK"},
        {3, "分享成功", "", "确定"},
    };
    // The button and the sheet are looked up afresh on each round, because choosing a target
    // closes the alert and the next round opens a sheet again.
    for (const auto &[target, title, message, button] : outcomes) {
        const QList<View *> buttons = view_testing::findViews([](View *view) {
            return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("分享");
        });
        ASSERT_TRUE(view_testing::tap(buttons.first()));
        const QList<View *> sheets =
            view_testing::findViews([](View *view) { return qobject_cast<ShareSheet *>(view) != nullptr; });
        ASSERT_EQ(sheets.size(), 1);
        auto *sheet = static_cast<ShareSheet *>(sheets.first());
        QStringList names;
        for (Button *item : sheet->items())
            names << item->accessibleName();
        EXPECT_EQ(names, (QStringList{"微信好友", "微信朋友圈", "短信", "邮件"}));
        if (target == 2)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("agent_centre_share_sheet")).isEmpty());
        ASSERT_TRUE(view_testing::tap(sheet->items().at(target)));
        ASSERT_TRUE(testing_support::waitUntil([] { return systemAlert() != nullptr; }));
        EXPECT_EQ(systemAlert()->title(), title);
        EXPECT_EQ(systemAlert()->message(), message);
        EXPECT_EQ(systemAlert()->buttons().first()->title(), button);
        systemAlert()->press(0);
        // Lets work queued by closing the alert run before the share button is tapped again.
        ASSERT_TRUE(testing_support::waitForQueuedWork());
    }
    // Three targets were tried but only one address was opened, and its subject parameter shows
    // that it belongs to the mail.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened.first()).queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("VIP 分享邀请"));
    Application::setURLOpener({});
}
