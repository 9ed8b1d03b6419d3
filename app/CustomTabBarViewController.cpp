/*
 * Builds the tab bar and decides what a tap on it does. A tap waits for the member's record,
 * passes the version gate and then, except for tab 0, the sign-in check; only after that does
 * setSelectedIndex swap the tab's view and pass on the appearance calls. A tap without a signed-in
 * member leaves its index with the pop-up, and the tab is shown later through showSignedInTab.
 * Pushes and pops inside a tab arrive at willShowViewController, which hides or shows the bar.
 * m_selectedIndex is the state these paths share, and shownTab derives the current controller from
 * it.
 */
#include "app/CustomTabBarViewController.h"

#include "Common/Common.h"
#include "Common/UserManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Touch.h"
#include "platform/views/View.h"
#include "ui/VersionGate.h"
#include "ui/WPNumberLab.h"
#include "wallet/RechargeVC.h"

#include <utility>

namespace {

const int tabCount = 4;
// Tab i has its button, title and icon tagged 100 + i, 200 + i and 300 + i. showTab finds the
// views by these tags, and a tapped button gives back its index: 101 - 100 is tab 1.
const int buttonTagBase = 100;
const int titleTagBase = 200;
const int iconTagBase = 300;
const int rechargeTab = 1;
const double barAnimationSeconds = 0.35;

QColor titleColor(bool selected) { return selected ? Color::rgb(59, 133, 255) : Color::rgb(51, 51, 51); }

// The tab root's view: touches that no view inside took end here.
class TabRootTouchView : public View {
public:
    TabRootTouchView(const QRectF &frame, std::function<void()> ended) : View(frame), m_ended(std::move(ended)) {}

protected:
    void touchEnded(const Touch &) override { m_ended(); }

private:
    std::function<void()> m_ended;
};

}  // namespace

CustomTabBarViewController::CustomTabBarViewController(QObject *parent) : TabBarRoot(parent) {}

CustomTabBarViewController::~CustomTabBarViewController() = default;

void CustomTabBarViewController::loadView()
{
    setView(new TabRootTouchView(Screen::bounds(), [this] { touchesEnded(); }));
}

qreal CustomTabBarViewController::barHeight() { return Screen::isTallScreen() ? 78 : 48; }

void CustomTabBarViewController::setViewControllers(const QList<NavigationController *> &controllers)
{
    m_viewControllers.clear();
    for (NavigationController *controller : controllers) {
        addChildViewController(controller);
        m_viewControllers.append(controller);
    }
}

QList<NavigationController *> CustomTabBarViewController::viewControllers() const
{
    // A destroyed controller stays in the list as null, so the others keep their indexes.
    QList<NavigationController *> controllers;
    for (const auto &controller : m_viewControllers)
        controllers.append(controller);
    return controllers;
}

NavigationController *CustomTabBarViewController::shownTab() const
{
    // Null before the first selection, when the index is -1, and also once the selected controller
    // has been destroyed.
    return m_selectedIndex >= 0 ? m_viewControllers.value(m_selectedIndex).data() : nullptr;
}

QList<ViewController *> CustomTabBarViewController::visibleChildren() const
{
    NavigationController *shown = shownTab();
    return shown ? QList<ViewController *>{shown} : QList<ViewController *>{};
}

void CustomTabBarViewController::viewDidLoad()
{
    TabBarRoot::viewDidLoad();
    makeRechargeOverlayViews();
    view()->setBackgroundColor(Color::white());

    for (int i = 0; i < tabCount; ++i) {
        nomalImageArray << QStringLiteral("TabbarIcon_unSel%1").arg(i);
        hightlightedImageArray << QStringLiteral("TabbarIcon_Sel%1").arg(i);
    }
    tabBarTitleArray = {QStringLiteral("首页"), QStringLiteral("充值"), QStringLiteral("动态"), QStringLiteral("我的")};

    // The bar does not exist yet, so showTab does nothing during this call; buildTabBar draws tab
    // 0 as the selected one itself.
    setSelectedIndex(m_selectedIndex == -1 ? 0 : m_selectedIndex);
    buildTabBar();
    yanchiC = true;
}

// The pop-up is built the first time it is needed: its panels cost more than
// the first frame of the tab root.
SignInPopUp &CustomTabBarViewController::popUp()
{
    if (!m_signIn)
        m_signIn = new SignInPopUp(*this, this);
    return *m_signIn;
}

// Reading does not build the pop-up: until it exists the answer is 0, and false for isFromShouYe.
// The setters do build it.
int CustomTabBarViewController::loginIndex() const { return m_signIn ? m_signIn->loginIndex() : 0; }

void CustomTabBarViewController::setLoginIndex(int index)
{
    popUp().setLoginIndex(index);
}

bool CustomTabBarViewController::isFromShouYe() const { return m_signIn && m_signIn->isFromShouYe(); }

void CustomTabBarViewController::setIsFromShouYe(bool fromShouYe)
{
    popUp().setIsFromShouYe(fromShouYe);
}

void CustomTabBarViewController::checkShouYeIsLogin(std::function<void(const QString &)> block)
{
    // A member whose record is still being read is not asked to sign in before it is known whether they are.
    UserManager *user = UserManager::sharedUser();
    if (!user->isRestored()) {
        return user->whenRestored(this, [this, block = std::move(block)] {
            // A member found signed in once the record is read gets "yes" here, without the pop-up
            // being built for it.
            if (Common::userIsLogin())
                block(QStringLiteral("yes"));
            else
                popUp().checkShouYeIsLogin(block);
        });
    }
    popUp().checkShouYeIsLogin(std::move(block));
}

void CustomTabBarViewController::tanchulogin()
{
    popUp().tanchulogin();
}

void CustomTabBarViewController::tanchuNewUserReg()
{
    popUp().tanchuNewUserReg();
}

void CustomTabBarViewController::touchesEnded()
{
    if (m_signIn)
        m_signIn->touchesEnded();
}

void CustomTabBarViewController::showSignedInTab(int index, bool byLogIn)
{
    setSelectedIndex(index);
    // The tap that opened the pop-up returned before its own refresh, so after a log-in the
    // recharge tab is refreshed here.
    if (byLogIn && index == rechargeTab)
        refreshRechargeTab();
}

void CustomTabBarViewController::refreshRechargeTab()
{
    NavigationController *tab = viewControllers().value(rechargeTab);
    if (!tab)
        return;
    // The recharge screen is the bottom of its tab's stack, whatever has been pushed above it; an
    // empty stack or another type of screen is left alone.
    if (auto *recharge = qobject_cast<RechargeVC *>(tab->viewControllers().value(0))) {
        recharge->xianshimengban();
        recharge->getPayNumbType();
    }
}

void CustomTabBarViewController::buildTabBar()
{
    const qreal height = barHeight();
    const qreal cellWidth = Screen::width() * 0.25;
    tabView = new View(QRectF(0, Screen::height() - height, Screen::width(), height));
    auto *background = new ImageView(tabView->bounds());
    background->setBackgroundColor(Color::white());
    tabView->addSubview(background);
    auto *separator = new View(QRectF(0, 0, Screen::width(), 0.6));
    separator->setBackgroundColor(Color::rgb(238, 238, 238));
    tabView->addSubview(separator);

    for (int i = 0; i < tabCount; ++i) {
        auto *cell = new View(QRectF(cellWidth * i, 0, cellWidth, height));
        // Centred in the cell: on a screen 400 wide a cell is 100 wide, the icon starts at 31 and
        // the title at 25.
        auto *icon = new ImageView(QRectF((cellWidth - 38) / 2, 0, 38, 48));
        icon->setTag(iconTagBase + i);
        icon->setImageNamed(i == 0 ? hightlightedImageArray[i] : nomalImageArray[i]);
        cell->addSubview(icon);
        auto *title = new Label(QRectF((cellWidth - 50) / 2, 35, 50, 10));
        title->setTag(titleTagBase + i);
        title->setFont(Font::system(10));
        title->setTextAlignment(Qt::AlignHCenter);
        title->setTextColor(titleColor(i == 0));
        title->setText(tabBarTitleArray[i]);
        cell->addSubview(title);
        if (i == 2) {
            // The mark overlaps the icon's right edge: in a cell 100 wide the icon ends at 69, so
            // the mark starts at 59. It stays hidden until other code shows it.
            numberLab = new WPNumberLab(QRectF(icon->frame().right() - 10, 6, 8, 8));
            numberLab->setHidden(true);
            cell->addSubview(numberLab);
        }
        tabView->addSubview(cell);

        // Added after its cell, so it lies over the icon and title. It is 48 high even where the
        // bar is 78, which leaves the lowest 30 points outside the button.
        auto *button = new Button(QRectF(cellWidth * i, 0, cellWidth, 48));
        button->setTag(buttonTagBase + i);
        button->setAccessibleName(tabBarTitleArray[i]);
        button->setSelected(i == 0);
        button->setAction([this, button] { tabBarButtonClicked(button); });
        tabView->addSubview(button);
    }
    view()->addSubview(tabView);
}

void CustomTabBarViewController::showTab(int index, bool selected)
{
    if (!tabView)
        return;
    if (auto *icon = qobject_cast<ImageView *>(tabView->viewWithTag(iconTagBase + index)))
        icon->setImageNamed(selected ? hightlightedImageArray[index] : nomalImageArray[index]);
    if (auto *title = qobject_cast<Label *>(tabView->viewWithTag(titleTagBase + index)))
        title->setTextColor(titleColor(selected));
    if (auto *button = qobject_cast<Button *>(tabView->viewWithTag(buttonTagBase + index)))
        button->setSelected(selected);
}

void CustomTabBarViewController::setSelectedIndex(int index)
{
    // Choosing the shown tab again stops here, so it gets no second round of appearance calls. A
    // controller that has been destroyed is skipped like an index out of range.
    if (index == m_selectedIndex || index < 0 || index >= m_viewControllers.size() || !m_viewControllers[index])
        return;
    // Taken before m_selectedIndex changes, because shownTab reads that index.
    NavigationController *from = shownTab();
    NavigationController *to = m_viewControllers[index];
    // The tabs follow the tab root's own appearance, also while it comes or
    // goes: the old tab ends what it was doing and goes at once; the new one
    // comes now, and has come when the tab root has.
    const bool appearing = appearsNow();
    if (from) {
        // Closes a transition the old tab may still be in before its disappearance begins; that
        // one is ended below, after the views have been swapped.
        from->endAppearanceTransition();
        if (appearing)
            from->beginAppearanceTransition(false, false);
    }
    if (appearing)
        to->beginAppearanceTransition(true, false);
    if (m_selectedIndex >= 0) {
        if (from)
            from->view()->removeFromSuperview();
        showTab(m_selectedIndex, false);
    }
    m_selectedIndex = index;
    showTab(index, true);
    // Makes pushes and pops in this tab reach willShowViewController, which moves the bar.
    to->setDelegate(this);
    // The tab ends where the bar begins: 800 - 78 = 722 points on a tall screen 800 high. Sending
    // it to the back keeps the bar and whatever else stands on this view above it.
    to->view()->setFrame(QRectF(0, 0, Screen::width(), Screen::height() - barHeight()));
    view()->addSubview(to->view());
    view()->sendSubviewToBack(to->view());
    if (from && appearing)
        from->endAppearanceTransition();
    if (isVisible())
        to->endAppearanceTransition();
}

void CustomTabBarViewController::tabBarButtonClicked(Button *button)
{
    // The last tap is answered once the member's record has been read.
    UserManager *user = UserManager::sharedUser();
    if (!user->isRestored()) {
        // Keeps the newest tap and returns the one held before, so only the first tap registers a
        // callback. Tapping tab 1 and then tab 3 while the record is read leaves one callback,
        // which replays tab 3.
        if (!std::exchange(m_tapWhileReading, button))
            user->whenRestored(this, [this] {
                // Emptied before the replay, so that a later wait can register again; a button
                // destroyed meanwhile reads as null and nothing is replayed.
                if (Button *tapped = std::exchange(m_tapWhileReading, nullptr))
                    tabBarButtonClicked(tapped);
            });
        return;
    }
    const int tag = button->tag();
    setIsFromShouYe(false);

    if (!VersionGate::passes())
        return;

    if (tag != buttonTagBase + rechargeTab)
        czdiImag->removeFromSuperview();
    // An open recharge overlay is closed by a tap on any tab. Going to another tab also sets
    // yanchiC, so the next tap on the recharge tab refreshes it; a tap on the recharge tab itself
    // leaves the flag for the check below.
    if (czmask) {
        closeRechargeOverlay();
        if (tag != buttonTagBase + rechargeTab)
            yanchiC = true;
    }

    const int index = tag - buttonTagBase;
    if (index == 0) {
        setSelectedIndex(0);
        return;
    }
    if (!Common::userIsLogin()) {
        // The index is stored before the pop-up opens, since this method returns without selecting
        // the tab. The shown tab stays as it was until the sign-in is done.
        setLoginIndex(index);
        tanchulogin();
        return;
    }
    setSelectedIndex(index);
    if (index != rechargeTab)
        return;
    // While yanchiC is false, one tap on the recharge tab skips the refresh and only clears the
    // overlay; the flag is set again, so the tap after it refreshes.
    if (yanchiC) {
        refreshRechargeTab();
    } else {
        yanchiC = true;
        closeRechargeOverlay();
        czdiImag->removeFromSuperview();
    }
}

void CustomTabBarViewController::willShowViewController(NavigationController &navigation, ViewController *controller,
                                                        bool animated)
{
    // A snapshot through QPointers: a screen popped and destroyed before the next call reads as
    // null there instead of dangling.
    QList<QPointer<ViewController>> current;
    for (ViewController *screen : navigation.viewControllers())
        current.append(screen);
    if (!previousNavViewController)
        previousNavViewController = current;
    const QList<QPointer<ViewController>> &previous = *previousNavViewController;
    const int direction = previous.size() <= current.size() ? 1 : 0;
    // Only a change between hiding and not hiding moves the bar. From [A] to [A, B], where only B
    // hides it, the bar is hidden; pushing C that also hides it does nothing; going back to [A]
    // shows it.
    const bool wasHiding = !previous.isEmpty() && previous.last() && previous.last()->hidesBottomBarWhenPushed();
    const bool willHide = controller && controller->hidesBottomBarWhenPushed();
    // Must follow the lines above: `previous` refers to this same list, so after the assignment it
    // would already describe the new stack.
    previousNavViewController = current;
    if (willHide && !wasHiding)
        hideTabBar(direction, animated);
    else if (wasHiding && !willHide)
        showTabBar(direction, animated);
}

void CustomTabBarViewController::showTabBar(int, bool animated)
{
    Animation::animate(
        this, animated ? barAnimationSeconds : 0,
        [this] {
            tabView->setFrame(QRectF(0, Screen::height() - barHeight(), Screen::width(), barHeight()));
            tabView->setHidden(false);
        },
        [this, self = QPointer(this)](bool) {
            // self is tested first because shownTab reads members of this object. The tab's view
            // shrinks only here, at the end, so no gap opens below it while the bar is still
            // coming in.
            if (!self || !shownTab())
                return;
            View *shown = shownTab()->view();
            const QRectF frame = shown->frame();
            shown->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), Screen::height() - barHeight())));
        });
}

void CustomTabBarViewController::hideTabBar(int, bool animated)
{
    // The reverse order of showTabBar: the tab's view grows to the full height first, so the space
    // the bar gives up is already filled when it goes.
    if (NavigationController *tab = shownTab()) {
        View *shown = tab->view();
        const QRectF frame = shown->frame();
        shown->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), view()->bounds().height())));
    }
    QRectF barFrame = tabView->frame();
    barFrame.moveLeft(0);
    tabView->setFrame(barFrame);
    Animation::animate(this, animated ? barAnimationSeconds : 0, [this] { tabView->setHidden(true); });
}
