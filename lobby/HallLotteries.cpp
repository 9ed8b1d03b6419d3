/*
 * Builds a strip of two lottery buttons side by side, each with a rules button inside it, and
 * opens the screen that belongs to a tap. A button's tag carries the choice from building to
 * tapping: a base plus the index, which lotteryOfTag turns back into a lottery number. A lottery
 * tap passes the version, network and sign-in checks before the grades screen is pushed; a rules
 * tap needs only a known tag and a navigation controller.
 */
#include "lobby/HallViewController.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "betting/web/PlayWayVC.h"
#include "lobby/HallGeometry.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/LobbyBanner.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "ui/VersionGate.h"

namespace {

// The bases lie far apart so that the tags 1000 and 1001 of the lottery buttons can't be taken for
// 2000 and 2001 of the rules buttons.
constexpr int caiTypeTagBase = 1000;
constexpr int wanfaTagBase = 2000;

struct CaiTypeImages {
    QStringList buttons;
    // Distance from the rules button's lower edge to the bottom of its lottery button.
    qreal wanfaBottomInset;
};

CaiTypeImages caiTypeImagesForScreen()
{
    const qreal width = Screen::width();
    // Widths are matched exactly, and the tall 375-point screen has to be tested before the plain
    // one, which would otherwise take it too. Every other width, such as 414, falls through to the
    // last set.
    if (width == 320)
        return {{QStringLiteral("img_beijing28_5s"), QStringLiteral("img_jiananda28_5s")}, 22};
    if (width == 375 && Screen::isTallScreen())
        return {{QStringLiteral("img_beijing28_X"), QStringLiteral("img_jianada28_X")}, 25};
    if (width == 375)
        return {{QStringLiteral("img_beijing28_6s"), QStringLiteral("img_jiananda28_6s")}, 25};
    return {{QStringLiteral("img_beijing28_plus"), QStringLiteral("img_jiananda28_plus")}, 30};
}

// The lottery of a lottery or rules button: 1 for the first, 3 for the second, 0 for none.
qint64 lotteryOfTag(int tag, int base)
{
    // For example, tag 2001 with base 2000 gives 3, while tag 1001 with base 2000 gives 0 and the
    // tap is dropped.
    if (tag == base)
        return 1;
    if (tag == base + 1)
        return 3;
    return 0;
}

}  // namespace

void HallViewController::buildCaiZhong()
{
    using namespace HallGeometry;
    const CaiTypeImages images = caiTypeImagesForScreen();
    caiTypeBtnImgs = images.buttons;
    const qreal top = LobbyBanner::frame().bottom() + infoViewHeight;
    // Clear of the tab bar (48 points, 78 on the tall screen), also after the marquee's shift.
    const qreal bottom = Screen::height() - byHeight(48, 78) - 20;
    caiTypeScrollView = new ScrollView(QRectF(caiTypeInset, top, Screen::width() - 2 * caiTypeInset, bottom - top));
    caiTypeScrollView->setPagingEnabled(true);
    caiTypeScrollView->setBounces(false);
    caiTypeScrollView->setShowsHorizontalScrollIndicator(false);
    caiTypeScrollView->setBackgroundColor(Color::clear());
    const QSizeF strip = caiTypeScrollView->frame().size();
    // The content is just as large as the frame, so both halves are in view and there is nothing
    // to scroll.
    caiTypeScrollView->setContentSize(strip);

    const QSizeF buttonSize(strip.width() / 2, strip.height());
    for (int i = 0; i < 2; ++i) {
        auto *caiType = new Button(QRectF(QPointF(i * buttonSize.width(), 0), buttonSize));
        caiType->setTag(caiTypeTagBase + i);
        caiType->setBackgroundImage(Images::named(caiTypeBtnImgs[i]));
        caiType->setAction([this, caiType] { caiTypeBtnClick(caiType); });

        // Placed in the lottery button's own coordinates, since it becomes its subview. On a
        // 320-point screen a half is 156 wide, so the button starts at 36.5, and its top is 48
        // points above the lower edge: 22 of inset and 26 of height.
        auto *wanfa = new Button(QRectF((buttonSize.width() - 83) / 2,
                                        buttonSize.height() - images.wanfaBottomInset - 26, 83, 26));
        wanfa->setTag(wanfaTagBase + i);
        wanfa->setBackgroundImage(Images::named(QStringLiteral("img_28_anniu")));
        wanfa->setBackgroundImage(Images::named(QStringLiteral("img_28_anniu_an")), Button::State::Highlighted);
        wanfa->setAction([this, wanfa] { wanfaBtnClick(wanfa); });
        caiType->addSubview(wanfa);
        caiTypeScrollView->addSubview(caiType);
    }
    headerView->addSubview(caiTypeScrollView);
}

void HallViewController::caiTypeBtnClick(Button *button)
{
    if (!VersionGate::passes())
        return;
    if (AppState::shared()->networkStatus.get() == QLatin1String("NotReachable")) {
        Common::showNoNetWorkView(QStringLiteral("请检查您的网络"));
        return;
    }
    const qint64 lottery = lotteryOfTag(button->tag(), caiTypeTagBase);
    if (lottery == 0)
        return;
    if (Common::userIsLogin()) {
        pushGrades(lottery);
        return;
    }
    TabBarRoot *root = AppState::shared()->customTabBar;
    if (!root)
        return;
    // Sign-in may finish after this screen is gone, so the callback holds a guarded pointer and
    // its own copy of the lottery number, not the button.
    QPointer<HallViewController> self(this);
    root->checkShouYeIsLogin([self, lottery](const QString &) {
        if (self)
            self->pushGrades(lottery);
    });
}

void HallViewController::pushGrades(qint64 lotteryId)
{
    // Looked up before the screen is created, so that no controller is left without an owner when
    // there is nowhere to push it.
    NavigationController *navigation = TabBarRoot::rootNavigation();
    if (!navigation)
        return;
    auto *grades = new HouseGradesViewController;
    grades->setLotteryID(lotteryId);
    navigation->pushViewController(grades, true);
}

void HallViewController::wanfaBtnClick(Button *button)
{
    const qint64 lottery = lotteryOfTag(button->tag(), wanfaTagBase);
    NavigationController *navigation = TabBarRoot::rootNavigation();
    if (lottery == 0 || !navigation)
        return;
    auto *rules = new PlayWayVC;
    rules->setID(lottery);
    navigation->pushViewController(rules, true);
}
