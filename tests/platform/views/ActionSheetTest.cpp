/*
 * Exercises ActionSheet by tapping it as a member would and comparing the index its handler
 * receives. Animations are instant, so a sheet is fully up when show() returns and gone when a tap
 * has been handled. Behind it lies a white screen that counts taps, which reveals any touch the
 * sheet lets through. The last test measures the resting layout on both screen profiles and
 * samples pixels of a saved picture.
 */
#include "platform/views/ActionSheet.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <optional>

namespace {

using Role = ActionSheet::Role;

const QString kSave = QStringLiteral("保存二维码");
const QString kCancel = QStringLiteral("取消");
const QString kBackground = QStringLiteral("(background)");

class ActionSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this a tap right after show() could meet a sheet still on its way up.
        Animation::setInstant(true);
        showScreen(false);
    }
    void TearDown() override
    {
        // The window goes before the screen size and the animation mode are put back, so it is not
        // around for either change.
        window.reset();
        Screen::resetSize();
        Animation::setInstant(false);
    }

    // A fresh white screen, counting the taps that reach it, in a window of the given profile.
    void showScreen(bool tall)
    {
        // The old window is destroyed before the profile changes, and the new one is created after
        // it, so that it takes the new size.
        window.reset();
        Screen::setTall(tall);
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        screenTaps = 0;
        view_testing::showTapCountingScreen(screenTaps);
    }

    // Taps the button titled `what`, the sheet's title, or the dimmed background.
    static void tapOn(const QString &what)
    {
        // A point near the top of the screen, above where these short sheets rest.
        if (what == kBackground) {
            view_testing::tapAt(QPointF(187, 100));
            return;
        }
        // Buttons are looked up first; a text that no button carries, such as the sheet's title,
        // is then found as a label.
        View *view = view_testing::findButton(what);
        if (!view)
            view = view_testing::findLabel(what);
        // A failed ASSERT leaves only this function. The calling test runs on and fails at its own
        // checks.
        ASSERT_TRUE(view) << what.toStdString();
        view_testing::tap(view);
    }

    std::unique_ptr<Window> window;
    int screenTaps = 0;
};

}  // namespace

TEST_F(ActionSheetTest, TheHandlerGetsTheIndexOfTheChosenActionAndTheBackgroundCancels)
{
    const QList<ActionSheet::Action> saveThenCancel{{kSave}, {kCancel, Role::Cancel}};
    // The cancel sits at index 0 here, which shows that the handler gets the position in the given
    // list and not the place on screen: saving yields 1, the background 0.
    const QList<ActionSheet::Action> cancelFirst{{kCancel, Role::Cancel}, {kSave, Role::Destructive}};
    const QList<ActionSheet::Action> pictureSources{
        {QStringLiteral("拍照")}, {QStringLiteral("从相册选择")}, {kCancel, Role::Cancel}};
    const QList<ActionSheet::Action> noCancel{{kSave}};
    // An empty `chosen` means that the handler isn't called and the sheet stays up. That differs
    // from -1, which the handler does receive when the background is tapped and no cancel action
    // exists.
    struct Case {
        const char *name;
        QString title;
        QList<ActionSheet::Action> actions;
        QString tapped;
        std::optional<int> chosen;
    } cases[] = {
        {"save", {}, saveThenCancel, kSave, 0},
        {"cancel", {}, saveThenCancel, kCancel, 1},
        {"background of save-then-cancel", {}, saveThenCancel, kBackground, 1},
        {"a destructive action listed after the cancel", {}, cancelFirst, kSave, 1},
        {"background with the cancel listed first", {}, cancelFirst, kBackground, 0},
        {"the second of three", QStringLiteral("更换头像"), pictureSources, QStringLiteral("从相册选择"), 1},
        {"the title is no button", QStringLiteral("更换头像"), pictureSources, QStringLiteral("更换头像"), std::nullopt},
        {"background without a cancel action", {}, noCancel, kBackground, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Collecting the calls in a list makes a second call for one tap fail as well.
        std::vector<int> chosen;
        ActionSheet *sheet = ActionSheet::show(c.title, c.actions, [&](int index) { chosen.push_back(index); });
        ASSERT_TRUE(sheet);
        tapOn(c.tapped);
        EXPECT_EQ(chosen, c.chosen ? std::vector<int>{*c.chosen} : std::vector<int>{});
        EXPECT_EQ(ActionSheet::isSheetUp(), !c.chosen.has_value());
        // A tap on the title leaves the sheet up, and a sheet still up would make the next case's
        // show() return null.
        if (!c.chosen)
            sheet->press(sheet->cancelIndex());
        EXPECT_FALSE(ActionSheet::isSheetUp());
        EXPECT_FALSE(view_testing::findButton(kSave));
        // Background taps are included: they close the sheet but don't reach the screen under it.
        EXPECT_EQ(screenTaps, 0);
    }
}

TEST_F(ActionSheetTest, ASecondSheetIsIgnoredWhileOneIsUp)
{
    int firstChoices = 0, secondChoices = 0;
    ASSERT_TRUE(ActionSheet::show({}, {{kSave}, {kCancel, Role::Cancel}}, [&](int) { ++firstChoices; }));
    // The refused call returns null and leaves the first sheet and its handler in place.
    EXPECT_FALSE(ActionSheet::show({}, {{QStringLiteral("删除")}}, [&](int) { ++secondChoices; }));
    EXPECT_FALSE(view_testing::findButton(QStringLiteral("删除")));
    tapOn(kSave);
    EXPECT_EQ(firstChoices, 1);
    EXPECT_EQ(secondChoices, 0);
    // Once it has gone down, the next one comes up.
    EXPECT_TRUE(ActionSheet::show({}, {{QStringLiteral("删除")}}, [&](int) { ++secondChoices; }));
    tapOn(QStringLiteral("删除"));
    // Both calls with this button add to the same counter, so 1 also means that the refused call's
    // handler was not run.
    EXPECT_EQ(secondChoices, 1);
}

TEST_F(ActionSheetTest, ItRestsAtTheBottomWithTheCancelSetApartAndTheColoursOfItsRoles)
{
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall screen" : "standard screen");
        showScreen(tall);
        // Given as the action's own colour, it takes the place of the colour its role would have.
        const QColor grey = QColor::fromRgbF(0.2, 0.2, 0.2);
        ActionSheet *sheet = ActionSheet::show(
            QStringLiteral("二维码"),
            {{kSave, Role::Destructive}, {QStringLiteral("分享")}, {kCancel, Role::Cancel, grey}});
        ASSERT_TRUE(sheet);
        // Converts to window coordinates, since buttons in different cards have different parents.
        // A missing button gives an empty rectangle.
        const auto onScreen = [](const QString &title) {
            Button *button = view_testing::findButton(title);
            return button ? button->convertRect(button->bounds(), nullptr) : QRectF();
        };
        const QRectF save = onScreen(kSave), share = onScreen(QStringLiteral("分享")), cancel = onScreen(kCancel);
        Label *titleLabel = view_testing::findLabel(QStringLiteral("二维码"));
        ASSERT_TRUE(titleLabel);
        const QRectF title = titleLabel->convertRect(titleLabel->bounds(), nullptr);
        EXPECT_LT(title.bottom(), save.top());
        // Neighbouring actions may touch or overlap by less than one point, whereas the cancel
        // below needs a gap of at least 8.
        EXPECT_LT(save.bottom(), share.top() + 1);
        EXPECT_GE(cancel.top() - share.bottom(), 8);
        // The cancel ends 8 above the bottom of the standard screen and 42 above that of the tall
        // one.
        EXPECT_EQ(cancel.bottom(), Screen::height() - 8 - (tall ? 34 : 0));
        // buttons() follows the order of the list: a destructive red, the plain blue, then the
        // colour given.
        EXPECT_EQ(sheet->buttons().at(0)->titleColor(), QColor(0xff, 0x3b, 0x30));
        EXPECT_EQ(sheet->buttons().at(1)->titleColor(), QColor(0x00, 0x7a, 0xff));
        EXPECT_EQ(sheet->buttons().at(2)->titleColor(), grey);

        const QImage shot(view_testing::saveShot(tall ? QStringLiteral("action_sheet_tall") : QStringLiteral("action_sheet")));
        ASSERT_FALSE(shot.isNull());
        // The white screen is dimmed above the sheet; the cancel card is drawn light at its side.
        EXPECT_LT(qGray(shot.pixel(187, 50)), 180);
        // Sampled 4 points in from the left edge at mid-height, away from the centre where the
        // title's dark letters could be hit.
        EXPECT_GT(qGray(shot.pixel(int(cancel.left()) + 4, int(cancel.center().y()))), 230);
        // Takes the sheet down so that the tall round can show its own.
        sheet->press(sheet->cancelIndex());
    }
}
