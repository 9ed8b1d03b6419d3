#pragma once
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "tests/betting/BettingScreens.h"
#include "tests/fixtures/RebateReplies.h"
#include "ui/ZPickView.h"

#include <QAccessible>

// The betting screens' stage (a navigation stack, the fake operator,
// member 1001, pulls on the held clock) for the agency's screens, with the
// shared picker closed and the hooks and app state as at launch.
class RebateScreenTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        ZPickView::sharedZPick()->quxiao();
    }
    void TearDown() override
    {
        ZPickView::sharedZPick()->quxiao();
        AppHooks::installed() = AppHooks();
        AppState::shared()->resetForTesting();
        BettingScreenTest::TearDown();
    }

    // The shared picker is up: moves its wheel `rows` rows down and confirms.
    static void choose(int rows)
    {
        ASSERT_TRUE(ZPickView::sharedZPick()->isShown());
        const QPointF belowTheBand(Screen::width() / 2, Screen::height() - 204 + 44 + 80 + 46);
        for (int i = 0; i < rows; ++i)
            view_testing::tapAt(belowTheBand);
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("确定"))));
    }

    // The navigation view's button of a picture, found by its name.
    static Button *navButton(const QString &picture)
    {
        // Named as a screen reader names it: by the words of the picture under it.
        const QString words = Images::wordsOf(Images::named(picture));
        return qobject_cast<Button *>(view_testing::findViews([&words](View *view) {
                                          return qobject_cast<Button *>(view) &&
                                                 QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == words;
                                      }).value(0));
    }

    // The query values of the requests to `path`, in order.
    QStringList asked(const QString &path, const QString &key) const
    {
        QStringList values;
        for (const RecordedRequest &request : server.requests(path))
            values << request.query.queryItemValue(key);
        return values;
    }
};
