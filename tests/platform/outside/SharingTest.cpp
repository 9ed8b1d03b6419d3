/*
 * Drives the shared SharingClient through its chat, SMS and email targets and checks the states
 * and error text it reports. The fixture replaces the application's URL opener with one that
 * records addresses, so an email share can be read back as a mailto link. Tests go through
 * shared(), which waits for Begin and then a result, except where the receiving screen has to be
 * gone first.
 */
#include "platform/outside/SharingClient.h"
#include "platform/views/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

using testing_support::waitUntil;

namespace {

using State = SharingClient::ResponseState;
using Target = SharingClient::ShareTarget;

struct Outcome {
    QList<State> states;
    QString error;
};

class Sharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::setURLOpener([this](const QUrl &url) { opened << url; });
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        Application::setURLOpener({});
        Application::setCanOpenURL({});
    }

    // Returns once two states have arrived. If they don't, the wait fails here and the caller's
    // comparison of states fails as well. The error kept is that of the latest state.
    Outcome shared(Target target)
    {
        // Has to live through the wait, since results are dropped together with their screen.
        QObject screen;
        Outcome outcome;
        SharingClient::shared().share(content, target, &screen, [&](State state, const QString &error) {
            outcome.states << state;
            outcome.error = error;
        });
        EXPECT_TRUE(waitUntil([&] { return outcome.states.size() == 2; }));
        return outcome;
    }

    SharingClient::ShareContent content{QStringLiteral("邀请 & 奖励"), QStringLiteral("来玩吧 a=b"), {}, QImage(),
                                        QUrl(QStringLiteral("http://127.0.0.1:8888/reg?code=7&x=1"))};
    QList<QUrl> opened;
};

}  // namespace

TEST_F(Sharing, WeChatAndSmsFailAsOnAMachineWithoutThemAndOpenNothing)
{
    // The alert shows the error to the member as it is.
    const QList<std::pair<Target, QString>> cases{{Target::WeChatChat, QStringLiteral("您尚未安装微信，请下载安装")},
                                                  {Target::WeChatMoments, QStringLiteral("您尚未安装微信，请下载安装")},
                                                  {Target::Sms, QStringLiteral("此设备不能发送短信")}};
    for (const auto &[target, error] : cases) {
        const Outcome outcome = shared(target);
        EXPECT_EQ(outcome.states, (QList<State>{State::Begin, State::Fail}));
        EXPECT_EQ(outcome.error, error);
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Sharing, EmailOpensAMailAddressWithTheTitleTextAndLink)
{
    const Outcome outcome = shared(Target::Email);
    EXPECT_EQ(outcome.states, (QList<State>{State::Begin, State::Success}));
    ASSERT_EQ(opened.size(), 1);
    const QUrl address = opened.first();
    EXPECT_EQ(address.scheme(), "mailto");
    EXPECT_EQ(address.path(), "");
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), content.title);
    // The title holds "&" and the text "=", and the link has a query of its own. Unescaped, the
    // "&" would end the subject early.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), content.text + "\n" + content.link.toString());
}

TEST_F(Sharing, EmailWithoutAMailProgramFailsAndTheResultIsDroppedWithItsScreen)
{
    Application::setCanOpenURL([](const QUrl &) { return false; });
    const Outcome outcome = shared(Target::Email);
    EXPECT_EQ(outcome.states, (QList<State>{State::Begin, State::Fail}));
    EXPECT_EQ(outcome.error, QStringLiteral("没有可以发送邮件的程序"));
    EXPECT_TRUE(opened.isEmpty());

    bool called = false;
    {
        // Destroyed at the end of this block, before queued work gets to run.
        QObject screen;
        SharingClient::shared().share(content, Target::WeChatChat, &screen,
                                      [&](State, const QString &) { called = true; });
    }
    // The result is queued for the screen.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    // The callback ignores which state it is given, so this rules out an early Begin as well as a
    // late result.
    EXPECT_FALSE(called);
}
