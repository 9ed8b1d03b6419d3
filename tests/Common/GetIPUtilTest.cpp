/*
 * Checks how a host is picked from the list and turned into the base addresses. The pick is stored
 * in the shared AppState and reused until that field is cleared, so the fixture clears it around
 * each case.
 */
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

namespace {

class GetIPUtilTest : public ::testing::Test {
protected:
    void SetUp() override { AppState::shared()->IP = QString(); }
    void TearDown() override
    {
        qunsetenv("TAVORAN_HOST_LIST");
        // The source set by a case may capture its locals by reference, so it must not outlive the
        // case.
        Random::setSource({});
        AppState::shared()->IP = QString();
    }
};

}  // namespace

TEST_F(GetIPUtilTest, TheBuiltInListHoldsTheLoopbackHost)
{
    EXPECT_EQ(GetIPUtil::getIP(), QStringLiteral("http://127.0.0.1:5566"));
    EXPECT_EQ(GetIPUtil::getImgIP(), QStringLiteral("http://127.0.0.1:8888"));
    EXPECT_EQ(GetIPUtil::getImIp(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(AppState::shared()->IP.get(), QStringLiteral("127.0.0.1"));
}

TEST_F(GetIPUtilTest, PicksByTheRandomValueKeepsThePickAndPicksAgainWhenCleared)
{
    qputenv("TAVORAN_HOST_LIST", "10.0.0.1,10.0.0.2, 10.0.0.3");
    quint32 next = 7;  // 7 % 3 = 1
    Random::setSource([&] { return next; });
    EXPECT_EQ(GetIPUtil::getImgIP(), QStringLiteral("http://10.0.0.2:8888"));
    // 0 % 3 = 0 would pick the first host; the second one shows that no new pick was made.
    next = 0;
    EXPECT_EQ(GetIPUtil::getIP(), QStringLiteral("http://10.0.0.2:5566")) << "kept for the run";

    // An empty string that is not null counts as cleared too.
    AppState::shared()->IP = QString(QLatin1String(""));
    next = 5;  // 5 % 3 = 2: used as it stands, leading space and all
    EXPECT_EQ(GetIPUtil::getImIp(), QStringLiteral(" 10.0.0.3"));
    EXPECT_EQ(GetIPUtil::getIP(), QStringLiteral("http:// 10.0.0.3:5566"));
}

TEST_F(GetIPUtilTest, AListWithoutHostsGivesNoBases)
{
    qputenv("TAVORAN_HOST_LIST", ",");
    Random::setSource([] { return 0u; });
    EXPECT_TRUE(GetIPUtil::getIP().isNull());
    EXPECT_TRUE(GetIPUtil::getImIp().isNull());
}
