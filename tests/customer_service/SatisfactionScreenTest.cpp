/*
 * Opens the rating screen on an invitation message, works it by taps and typing as a member would,
 * and checks what its delegate is told. invitation() builds the message, open() hands it to a new
 * screen together with the recording delegate, and the tap helpers choose stars and tags and
 * commit. The delegate's record outlives the screen, so the tests can read it after the screen has
 * left the navigation stack. Tests that loop over cases reset that record and wait for the old
 * screen to go before they open the next one.
 */
#include "customer_service/SatisfactionViewController.h"

#include "platform/chatkit/EvaluationTagView.h"
#include "platform/chatkit/StarRateView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/customer_service/BackButton.h"
#include "tests/support/NavigationRootTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QPointer>
#include <QTest>

using testing_support::waitUntil;

namespace {

// Holds copies of what one commit call passed, so it can be compared after the screen is gone.
struct Commit {
    QJsonObject arguments;
    QString type;
    QJsonArray tags;
};

struct RecordingChat : SatisfactionViewControllerDelegate {
    void commitSatisfactionWithControlArguments(const QJsonObject &arguments, const QString &type,
                                                const QJsonArray &tags) override
    {
        commits.append({arguments, type, tags});
    }
    // Counts departures by either route: a commit is expected to raise it by one, just as the back
    // button does.
    void backFromSatisfactionViewController() override { ++backs; }
    QList<Commit> commits;
    int backs = 0;
};

// The tests compare whole arrays built here, so the order of the tags and the numeric type of
// their ids matter.
QJsonArray tagsOf(std::initializer_list<std::pair<int, const char *>> tags)
{
    QJsonArray array;
    for (const auto &[id, name] : tags)
        array.append(QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}});
    return array;
}

// Five degrees, best first; the best and the third offer tags, the second
// none at all, the others an empty list.
QJsonObject invitation(QJsonArray degrees = {})
{
    // An empty list stands for the default degrees, so this function cannot build an invitation
    // whose degree list is empty.
    if (degrees.isEmpty()) {
        degrees = QJsonArray{
            QJsonObject{{"id", 1}, {"name", "非常满意"}, {"level", 5}, {"score", 5},
                        {"appraiseTags", tagsOf({{11, "耐心"}, {12, "专业"}, {13, "快速"}})}},
            QJsonObject{{"id", 2}, {"name", "满意"}, {"level", 4}, {"score", 4}},
            QJsonObject{{"id", 3}, {"name", "一般"}, {"level", 3}, {"score", 3},
                        {"appraiseTags", tagsOf({{31, "答非所问"}})}},
            QJsonObject{{"id", 4}, {"name", "不满意"}, {"appraiseTags", QJsonArray()}},
            QJsonObject{{"id", 5}, {"name", "非常不满意"}, {"appraiseTags", QJsonArray()}},
        };
    }
    // The session and invite ids sit beside the degree list in ctrlArgs, and the commit test
    // expects both back unchanged among the arguments.
    return QJsonObject{{"weichat", QJsonObject{{"ctrlType", "inviteEnquiry"},
                                               {"ctrlArgs", QJsonObject{{"serviceSessionId", "ss-81"},
                                                                        {"inviteId", 4402},
                                                                        {"evaluationDegree", degrees}}}}}};
}

class SatisfactionScreenTest : public NavigationRootTest {
protected:
    // Message and delegate are set before the push, so the screen has both by the time it is
    // shown. The pointer kept in `rating` turns null once the screen is destroyed, and the tests
    // wait on that.
    SatisfactionViewController *open(const QJsonObject &ext)
    {
        CustomerServiceMessage message;
        message.messageId = QStringLiteral("invite-1");
        message.ext = ext;
        auto *screen = new SatisfactionViewController;
        screen->setMessageModel(message);
        screen->setDelegate(&chat);
        navigation->pushViewController(screen, false);
        rating = screen;
        return screen;
    }
    // A tap in the middle of star `number` (1 to 5).
    void tapStar(int number)
    {
        StarRateView *stars = rating->starRateView();
        // The bounds are cut into equal columns and the tap goes to the middle of one. With five
        // stars in 200 points a column is 40 wide, so star 3 is tapped at x = 100.
        const qreal width = stars->bounds().width() / StarRateView::numberOfStars;
        view_testing::tapAt(stars->convertPoint(QPointF((number - 0.5) * width, stars->bounds().height() / 2), nullptr));
    }
    // A tag that cannot be found or tapped ends this helper only; the calling test runs on to its
    // own checks.
    void tapTag(const QString &name) { ASSERT_TRUE(view_testing::tap(view_testing::findButton(name))); }
    void tapCommit() { ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("提交评价")))); }
    // The null check comes first, so a screen already destroyed counts as closed.
    bool stillOpen() const { return rating && navigation->topViewController() == rating; }
    // Lists the tags on offer, whether chosen or not.
    QStringList shownTags() const
    {
        QStringList names;
        for (const EvaluationTag &tag : rating->evaluationTagView()->tags())
            names << tag.name;
        return names;
    }

    RecordingChat chat;
    QPointer<SatisfactionViewController> rating;
};

}  // namespace

// Each star count shows its degree and hands the count as "summary", with
// the chosen tag where the degree offers tags.
TEST_F(SatisfactionScreenTest, EachStarCountCommitsItsDegreeAndSummary)
{
    struct Case {
        int stars;
        const char *degree;
        QStringList tags;
        QJsonArray chosen;  // the last tag shown, when there is one
    };
    const Case cases[] = {
        {5, "非常满意", {"耐心", "专业", "快速"}, tagsOf({{13, "快速"}})},
        {4, "满意", {}, {}},
        {3, "一般", {"答非所问"}, tagsOf({{31, "答非所问"}})},
        {2, "不满意", {}, {}},
        {1, "非常不满意", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stars);
        // Assigned in place, so the delegate address handed to the screens stays the same.
        chat = {};
        open(invitation());
        tapStar(c.stars);
        EXPECT_EQ(rating->evaluateTitle()->text(), QString::fromUtf8(c.degree));
        EXPECT_EQ(shownTags(), c.tags);
        // A degree that offers tags cannot be committed without one, so a tag is tapped first.
        if (!c.tags.isEmpty())
            tapTag(c.tags.last());
        tapCommit();

        ASSERT_EQ(chat.commits.size(), 1);
        const Commit &commit = chat.commits.first();
        // Whole objects are compared, so exactly these four keys may be there. "detail" is present
        // though nothing was typed, inviteId stays a number, and the star count goes out as text.
        EXPECT_EQ(commit.arguments, (QJsonObject{{"serviceSessionId", "ss-81"}, {"inviteId", 4402}, {"detail", ""},
                                                 {"summary", QString::number(c.stars)}}));
        EXPECT_EQ(commit.type, QStringLiteral("enquiry"));
        EXPECT_EQ(commit.tags, c.chosen);
        EXPECT_EQ(chat.backs, 1);
        // The next round needs the old screen gone: open() points `rating` at a new one, and the
        // stack must be back at its root.
        ASSERT_TRUE(waitUntil([this] { return !rating; }));
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }
}

// Committing at once on a best degree with tags asks for one and stays; one
// tag later the rating goes with it.
TEST_F(SatisfactionScreenTest, ADegreeWithTagsIsNotCommittedWithoutOne)
{
    open(invitation());
    // No star has been tapped yet: a new screen starts at five stars, which picks the first
    // degree.
    EXPECT_EQ(rating->evaluateTitle()->text(), QStringLiteral("非常满意"));
    tapCommit();
    EXPECT_TRUE(chat.commits.isEmpty());
    EXPECT_EQ(chat.backs, 0);
    EXPECT_TRUE(stillOpen());
    ProgressHud *hint = ProgressHud::forView(rating->view());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->labelText(), QStringLiteral("请至少选择一个标签"));

    // A second tap on a tag takes it back. 专业 is chosen first and dropped last, which leaves 耐心
    // and 快速 for the commit.
    tapTag(QStringLiteral("专业"));
    tapTag(QStringLiteral("耐心"));
    tapTag(QStringLiteral("快速"));
    tapTag(QStringLiteral("专业"));
    view_testing::saveShot(QStringLiteral("satisfaction-tags"));
    tapCommit();
    ASSERT_EQ(chat.commits.size(), 1);
    EXPECT_EQ(chat.commits.first().tags, tagsOf({{11, "耐心"}, {13, "快速"}}));
    EXPECT_EQ(chat.commits.first().arguments.value("summary"), QStringLiteral("5"));
    EXPECT_EQ(chat.backs, 1);
}

TEST_F(SatisfactionScreenTest, ABestDegreeWithoutTagsCommitsAtOnceWithNoTags)
{
    // These degrees have neither score nor level, and the summary is still "5": it comes from the
    // stars, not from the degree.
    open(invitation(QJsonArray{QJsonObject{{"name", "好"}}, QJsonObject{{"name", "差"}}}));
    EXPECT_EQ(rating->evaluateTitle()->text(), QStringLiteral("好"));
    tapCommit();
    ASSERT_EQ(chat.commits.size(), 1);
    EXPECT_EQ(chat.commits.first().arguments.value("summary"), QStringLiteral("5"));
    EXPECT_TRUE(chat.commits.first().tags.isEmpty());
}

// A degree list shorter than the star count picks nothing: no title, no
// tags, and nothing stands in the way of the commit.
TEST_F(SatisfactionScreenTest, AStarCountBeyondTheDegreeListHasNoDegree)
{
    // Stars count down the list from the best degree: five stars are index 0 and two stars are
    // index 3. This list ends at index 1, so two stars find nothing.
    open(invitation(QJsonArray{QJsonObject{{"name", "好"}, {"appraiseTags", tagsOf({{1, "快"}})}},
                               QJsonObject{{"name", "中"}}}));
    tapStar(2);
    EXPECT_EQ(rating->evaluateTitle()->text(), QString());
    EXPECT_TRUE(shownTags().isEmpty());
    tapCommit();
    ASSERT_EQ(chat.commits.size(), 1);
    EXPECT_EQ(chat.commits.first().arguments.value("summary"), QStringLiteral("2"));
}

TEST_F(SatisfactionScreenTest, AStarChangeClearsTheChosenTags)
{
    open(invitation());
    tapTag(QStringLiteral("耐心"));
    tapTag(QStringLiteral("专业"));
    EXPECT_EQ(rating->evaluationTagsArray().size(), 2);
    tapStar(3);
    EXPECT_TRUE(rating->evaluationTagsArray().isEmpty());
    // Going back to five stars offers the same tags again but must not bring the earlier choice
    // back. The screen's own array and the tag view's selection are read separately, since the two
    // could drift apart.
    tapStar(5);
    EXPECT_TRUE(rating->evaluationTagsArray().isEmpty());
    EXPECT_TRUE(rating->evaluationTagView()->selectedTags().isEmpty());
    EXPECT_EQ(shownTags(), (QStringList{"耐心", "专业", "快速"}));
    // Without a tag again, the best degree cannot be committed.
    tapCommit();
    EXPECT_TRUE(chat.commits.isEmpty());
    EXPECT_TRUE(stillOpen());
}

// An invitation without its control arguments shows no degree and leaves
// on commit without a rating; so does the back button on any invitation.
TEST_F(SatisfactionScreenTest, LeavingWithoutARatingTellsTheChatOnce)
{
    struct Case {
        const char *name;
        QJsonObject ext;
        bool commitButton;
    };
    const Case cases[] = {
        {"no ext", {}, true},
        {"weichat without ctrlArgs", {{"weichat", QJsonObject{{"ctrlType", "inviteEnquiry"}}}}, true},
        {"weichat as text", {{"weichat", "ctrlArgs"}}, true},
        {"ctrlArgs as a list", {{"weichat", QJsonObject{{"ctrlArgs", QJsonArray{1}}}}}, true},
        {"back button", invitation(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chat = {};
        open(c.ext);
        if (c.commitButton) {
            // With no degree list the title still reads 非常满意 at the opening five stars. That
            // differs from a list that is merely too short, where the title is empty.
            EXPECT_EQ(rating->evaluateTitle()->text(), QStringLiteral("非常满意"));
            EXPECT_TRUE(shownTags().isEmpty());
            tapCommit();
        } else {
            // This case has a complete invitation with tags, so leaving by the back button must
            // not ask for a tag or send a rating.
            ASSERT_TRUE(view_testing::tap(backButton()));
        }
        EXPECT_TRUE(chat.commits.isEmpty());
        EXPECT_EQ(chat.backs, 1);
        ASSERT_TRUE(waitUntil([this] { return !rating; }));
    }
}

// The content moves up for the keyboard and back; Return closes the
// keyboard and adds no line to the comment.
TEST_F(SatisfactionScreenTest, TheCommentRidesAboveTheKeyboardAndReturnClosesIt)
{
    // Declared first so that it is in place before any typing and stays until the test ends.
    const view_testing::OnScreenKeyboard keyboard;
    open(invitation());
    // Four stars offer no tags in this invitation, so the commit at the end is not held up by a
    // missing tag.
    tapStar(4);
    const qreal top = rating->bgView()->frame().top();
    EXPECT_EQ(top, 64);
    ASSERT_TRUE(view_testing::typeInto(rating->textView(), QStringLiteral("quick and kind")));
    EXPECT_TRUE(Keyboard::isShown());
    // The content moves from 64 to -190, which is 254 points up.
    EXPECT_EQ(rating->bgView()->frame().top(), -190);
    view_testing::saveShot(QStringLiteral("satisfaction-keyboard"));

    // The key goes to the editor inside the text view. The text is compared afterwards to show
    // that Return left no line break in it.
    QTest::keyClick(rating->textView()->editor(), Qt::Key_Return);
    EXPECT_FALSE(Keyboard::isShown());
    EXPECT_EQ(rating->bgView()->frame().top(), top);
    EXPECT_EQ(rating->textView()->text(), QStringLiteral("quick and kind"));

    tapCommit();
    ASSERT_EQ(chat.commits.size(), 1);
    EXPECT_EQ(chat.commits.first().arguments.value("detail"), QStringLiteral("quick and kind"));
    EXPECT_EQ(chat.commits.first().arguments.value("summary"), QStringLiteral("4"));
}
