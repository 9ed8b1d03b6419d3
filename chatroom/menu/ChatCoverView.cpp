/*
 * Shows a small menu panel that grows out of the top right corner and shrinks back into it. The
 * constructor builds the items, layoutSubviews opens the panel, and an item press or a touch on
 * the cover ends in close, which removes and deletes the view. Most items create a screen and pass
 * it to `jump`; the rules screen is pushed on the tab bar's navigation instead. Once `m_closing`
 * is set it is not cleared, so a cover serves for one opening.
 */
#include "chatroom/menu/ChatCoverView.h"

#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "betting/ZouShiTuVC.h"
#include "betting/recordResultVC.h"
#include "betting/web/PlayWayVC.h"
#include "chatroom/menu/JinYanListVC.h"
#include "platform/core/Strings.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"

#include <QPointer>

namespace {

// Position `a` in both image lists belongs to the item tagged RecordsTag + a, so the two must keep
// the same order. The room owner's extra item has to stay last, because the other members' menu is
// made by taking the first three.
const QStringList menuItemImages = {QStringLiteral("img_xl_touzhu"), QStringLiteral("img_xl_wanfan"),
                                    QStringLiteral("img_xl_zoushitu"), QStringLiteral("img_xl_jiechujinyan")};
const QStringList menuItemLightImages = {QStringLiteral("img_xl_touzhu_liang"), QStringLiteral("img_xl_wanfan_liang"),
                                         QStringLiteral("img_xl_zoushitu_an"),
                                         QStringLiteral("img_xl_jiechujinyan_an")};

qreal menuPanelTop() { return Screen::isTallScreen() ? 78 : 55; }

}  // namespace

ChatCoverView::ChatCoverView(const QRectF &frame) : View(frame)
{
    setBackgroundColor(Color::clear());
    // Read once here: the item count and the panel height both depend on it and so agree for the
    // life of the view.
    IsRoomOwner = Strings::integerValue(UserManager::sharedUser()->IsRoomOwner()) == 1;
    const int items = IsRoomOwner ? 4 : 3;
    itemImgNormalArr = menuItemImages.mid(0, items);
    itemImgLightArr = menuItemLightImages.mid(0, items);
    contenView = new ScrollView;
    contenView->setCornerRadius(5);
    contenView->setClipsToBounds(true);
    addSubview(contenView);
    buildContentView();
}

// The heights differ by 44, the step from one item to the next in buildContentView.
qreal ChatCoverView::panelHeight() const { return IsRoomOwner ? 202 : 158; }

void ChatCoverView::buildContentView()
{
    auto *background = new ImageView(QRectF(0, 0, panelWidth, panelHeight()));
    background->setImageNamed(QStringLiteral("xl-di"));
    contenView->addSubview(background);
    for (int a = 0; a < itemImgNormalArr.size(); ++a) {
        // The last item has no line under it. The first button spans 21.5 to 50.5, its line lies
        // at 54 and the next button starts at 65.5.
        if (a + 1 < itemImgNormalArr.size()) {
            auto *line = new View(QRectF(22, 44 * a + 54, 87, 1));
            line->setBackgroundColor(Color::rgb(239, 239, 239));
            contenView->addSubview(line);
        }
        auto *button = new Button(QRectF(22, 44 * a + 21.5, 87, 29));
        button->setImage(Images::named(itemImgNormalArr[a]));
        button->setImage(Images::named(itemImgLightArr[a]), Button::State::Highlighted);
        button->setTag(RecordsTag + a);
        button->setAction([this, button] { itemBtnClick(button); });
        contenView->addSubview(button);
        m_itemButtons << button;
    }
}

void ChatCoverView::layoutSubviews()
{
    // A layout pass while the menu closes must not open it again.
    if (m_closing)
        return;
    const qreal width = bounds().width();
    // The panel starts as a speck near the right edge, at x 352 for a width of 375, and the
    // animation stretches it to full size. Every layout pass before closing starts this again.
    contenView->setFrame(QRectF(width - 23, 55, 0.01, 0.01));
    // The animation may outlive the cover, so its block checks the pointer before touching the
    // panel.
    const QPointer<ChatCoverView> cover = this;
    Animation::animate(this, 0.3, [cover, width] {
        if (cover)
            cover->contenView->setFrame(
                QRectF(width - panelWidth, menuPanelTop(), panelWidth, cover->panelHeight()));
    });
}

void ChatCoverView::itemBtnClick(Button *button)
{
    if (m_closing)
        return;
    ViewController *screen = nullptr;
    switch (button->tag()) {
    case RecordsTag:
        screen = new recordResultVC;
        break;
    case RulesTag: {
        auto *rules = new PlayWayVC;
        rules->setID(lottryID);
        const TabBarRoot *tabBar = AppState::shared()->customTabBar;
        // This item leaves `screen` null and so bypasses `jump`. A pushed screen is left to the
        // navigation; with no navigation nobody takes it, and it is deleted here.
        NavigationController *navigation = tabBar ? tabBar->navigationController() : nullptr;
        if (navigation)
            navigation->pushViewController(rules, true);
        else
            delete rules;
        break;
    }
    case TrendChartTag:
        screen = new ZouShiTuVC;
        break;
    case MutedTag:
        screen = new JinYanListVC;
        break;
    default:
        break;
    }
    // `jump` receives the new screen and has to take charge of it; if no `jump` is set, the screen
    // is deleted here so that it does not leak.
    if (screen) {
        if (jump)
            jump(screen);
        else
            delete screen;
    }
    close(0.01);
}

void ChatCoverView::touchBegan(const Touch &)
{
    // A second touch during the closing animation would otherwise start another close and call
    // `expand` again.
    if (!m_closing)
        close(0);
}

void ChatCoverView::close(qreal scale)
{
    // Set before `expand` runs, so a layout pass or press that the callback sets off already finds
    // the menu closing. `expand(false)` is thus called when closing starts, not when the panel is
    // gone.
    m_closing = true;
    if (expand)
        expand(false);
    const QPointF corner(bounds().width() - 23, 60);
    const QPointer<ChatCoverView> cover = this;
    Animation::animate(
        this, 0.3,
        [cover, corner, scale] {
            if (!cover)
                return;
            cover->contenView->setCenter(corner);
            cover->contenView->setScale(scale);
        },
        [cover](bool) {
            if (!cover)
                return;
            // The view leaves the screen only after the panel has shrunk. deleteLater puts off the
            // deletion until control is back in the event loop, as this still runs inside the
            // view's own animation callback.
            cover->removeFromSuperview();
            cover->deleteLater();
        });
}
