/*
 * Gives the prize tests a running scene: a local operator answers requests, a recorder takes the
 * place of the sound output and a fresh navigation controller becomes the key window's root. SetUp
 * registers default replies; a test replaces those it cares about with server.on before opening a
 * page, because opening sends the requests. openWheel and closeSheet also wait for work to settle,
 * so a test can check straight afterwards. TearDown resets state that the whole process shares and
 * that would otherwise reach the next test.
 */
#pragma once
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "platform/core/ManualClock.h"
#include "platform/media/SoundOutput.h"
#include "platform/media/Sounds.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "prizes/EView.h"
#include "prizes/GViewController.h"
#include "prizes/LotteryViewController.h"
#include "prizes/hongbao.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/PrizeReplies.h"
#include "tests/support/TestSupport.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <memory>

// Sounds asked for, none played.
class RecordedSounds : public SoundOutput {
public:
    // Finished is dropped uncalled, so nothing that waits for the end of a sound goes on in these
    // tests.
    void play(const QUrl &file, Finished) override { played << file; }
    void vibrate() override {}
    QList<QUrl> played;
};

// The prize wheel on a pan-back navigation controller at the window's
// root, against the fake operator, for a signed-in member whose claims the
// operator accepts (the claim desk checks the tokens).
class PrizesTest : public ::testing::Test {
protected:
    // If the server can't listen, the test body is skipped but TearDown still runs. There is no
    // default reply for giftPath: a test that opens a wheel without a list registers one itself.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        signIn();
        using namespace prize_replies;
        server.on("GET", rulesPath, FakeReply::json(rulesReply()));
        server.on("GET", beforeOpenPath, FakeReply::json(QJsonObject{{"flag", 1}}));
        server.on("GET", winnersPath, FakeReply::json(resultsReply(QJsonArray{})));
        server.on("GET", recordsPath, FakeReply::json(resultsReply(QJsonArray{})));
        acceptClaims();
        Sounds::setOutput(&sounds);
        navigation = new LCPanNavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->makeKeyAndVisible();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        // The recorder is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        Sounds::setOutput(nullptr);
        AppState::shared()->resetForTesting();
        UserManager::resetForTesting();
        Screen::resetSize();
        Animation::setInstant(false);
    }

    static void signIn()
    {
        UserManager *member = UserManager::sharedUser();
        // The ampersand shows whether the id is percent-encoded: sent raw in a query, it would end
        // the value at 10.
        member->setMemberid(QStringLiteral("10&01"));
        member->setGuid(QStringLiteral("g-1"));
        member->setSessionToken(QStringLiteral("session-1"));
        member->setAccessToken(QStringLiteral("access-1"));
        member->setNick_name(QStringLiteral("幸运星"));
    }
    void acceptClaims()
    {
        answerClaims([](const QString &) { return FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "领取成功"}}); });
    }
    void answerClaims(prize_replies::ClaimAnswer answer)
    {
        // The literals repeat those of signIn and have to change with them.
        server.on("POST", prize_replies::claimPath,
                  prize_replies::claimDesk(QStringLiteral("10&01"), QStringLiteral("session-1"),
                                           QStringLiteral("access-1"), std::move(answer)));
    }
    static SharedGiftList gifts(const QJsonArray &list)
    {
        auto shared = std::make_shared<GiftList>();
        shared->replaceWith(ServerRecord::listOf<LotteryModel>(list));
        return shared;
    }
    // Pushes a wheel over `list` (none: it asks the server) and waits until
    // its opening requests have answered.
    LotteryViewController *openWheel(SharedGiftList list = {})
    {
        auto *wheel = new LotteryViewController;
        // Set before the push, since a null list at that point makes the wheel ask for its gifts.
        wheel->dataArr = std::move(list);
        navigation->pushViewController(wheel, false);
        // EXPECT, because ASSERT can't be used in a function that returns a value; after a
        // time-out the wheel is still returned.
        EXPECT_TRUE(testing_support::waitUntil([] { return !overlayShown(); }));
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        return wheel;
    }
    // The winners sheet on screen, if any, and closing it.
    GViewController *shownSheet() const { return qobject_cast<GViewController *>(navigation->presentedViewController()); }
    void closeSheet()
    {
        if (GViewController *sheet = shownSheet())
            sheet->dismissViewController(false);
        TimerQueue::advance(0);
        EXPECT_TRUE(testing_support::waitForQueuedWork());
    }
    static bool overlayShown()
    {
        return !view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) != nullptr; }).isEmpty();
    }
    // The packet object can exist off screen, so having a superview is what counts.
    static bool packetShown(LotteryViewController *wheel) { return wheel->bao && wheel->bao->superview() != nullptr; }
    // Repeats are kept: a gift claimed twice is listed twice.
    QStringList claimedGiftids() const
    {
        QStringList ids;
        for (const RecordedRequest &request : server.requests(prize_replies::claimPath))
            ids << prize_replies::claimedGiftid(request);
        return ids;
    }

    FakeOperator server;
    RecordedSounds sounds;
    LCPanNavigationController *navigation = nullptr;
};
