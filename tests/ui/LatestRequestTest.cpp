/*
 * Plays short sequences of requests, replies and an owner's end against LatestRequest and checks
 * which replies are applied. Each start() hands out a context object; a reply is read through
 * dispatch::globalAsync under that context, and its result reaches the main thread only if the
 * request is still the latest and its owner still exists.
 */
#include "platform/core/Dispatch.h"
#include "tests/support/TestSupport.h"
#include "ui/LatestRequest.h"

#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <vector>

namespace {

enum Step {
    Start,      // a request starts
    Answer0,    // the reply to the first request is read on a worker
    Answer1,    // the same for the second
    OwnerGoes,  // the owner is destroyed
    Settle,     // what was read is applied on the main thread, or dropped
};

}  // namespace

TEST(LatestRequestTest, OnlyTheLatestRequestOfAnOwnerThatIsStillThereApplies)
{
    const struct {
        const char *what;
        std::vector<Step> steps;
        QList<int> applied;
        bool underWay;
    } cases[] = {
        {"the latest applies", {Start, Answer0, Settle}, {0}, false},
        {"an answer under way when a later request starts", {Start, Answer0, Start, Answer1, Settle}, {1}, false},
        {"an earlier answer that comes last", {Start, Start, Answer1, Settle, Answer0, Settle}, {1}, false},
        {"an earlier answer leaves the latest under way", {Start, Answer0, Start, Settle}, {}, true},
        {"the owner went while the answer was read", {Start, Answer0, OwnerGoes, Settle}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto owner = std::make_unique<QObject>();
        LatestRequest latest(owner.get());
        // A QPointer turns null when its object is destroyed, so a late Answer0 never passes on a
        // dangling context.
        QList<QPointer<QObject>> contexts;
        QList<int> applied;
        const auto answer = [&](int request) {
            QObject *context = contexts.at(request);
            dispatch::globalAsync(context, [request] { return request; }, [&latest, &applied, context](int read) {
                // Ends the request. In the fourth case only the superseded reply was read, so this
                // never runs and the second request stays under way.
                latest.finish(context);
                applied << read;
            });
        };
        for (const Step step : c.steps) {
            switch (step) {
            case Start:
                contexts << latest.start();
                break;
            case Answer0:
                answer(0);
                break;
            case Answer1:
                answer(1);
                break;
            case OwnerGoes:
                // `latest` outlives its owner here and must still answer isUnderWay(), with false.
                owner.reset();
                break;
            case Settle:
                // Each case ends with this step, so replies are settled before the locals they
                // refer to go away.
                ASSERT_TRUE(testing_support::waitUntilAnswered());
                break;
            }
        }
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(latest.isUnderWay(), c.underWay);
    }
}
