/*
 * Opens the room's two overlays and closes the draws one. The room menu is a ChatCoverView given a
 * jump and an expand callback, after which it closes itself. The draws drop-down is a clear view
 * over the room holding a RecentlyTenQiView, and a tap takes both down through tenQiViewPressed.
 * Button, screen, cover and panel are held by QPointer, since they may be destroyed before a
 * callback runs.
 */
#include "chatroom/menu/RoomDropDowns.h"

#include "betting/RecentlyTenQiView.h"
#include "betting/ZouShiTuVC.h"
#include "betting/recordResultVC.h"
#include "chatroom/menu/ChatCoverView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/ViewController.h"

#include <utility>

// The base class is initialised before m_room, so room.screen is read before the move.
RoomDropDowns::RoomDropDowns(Room room) : QObject(room.screen), m_room(std::move(room)) {}

ChatCoverView *RoomDropDowns::rightMenuBtnClick()
{
    View *roomView = m_room.screen->view();
    const QPointer<Button> menuButton = m_room.rightMenuBtn;
    if (menuButton)
        menuButton->setBackgroundImage(Images::named(QStringLiteral("rightMenuImgan")));
    auto *cover = new ChatCoverView(roomView->bounds());
    cover->lottryID = m_room.lotteryID;
    const QPointer<ViewController> screen = m_room.screen;
    const qint64 lotteryID = m_room.lotteryID;
    // The lottery number is set before the push, so the chart or records screen has it when it is
    // shown. The callback owns the opened screen until the push, hence the delete when there is no
    // navigation controller to take it.
    cover->jump = [screen, lotteryID](ViewController *opened) {
        if (auto *chart = qobject_cast<ZouShiTuVC *>(opened))
            chart->setLotteryID(lotteryID);
        else if (auto *records = qobject_cast<recordResultVC *>(opened))
            records->setLottreyID(lotteryID);
        NavigationController *navigation = screen ? screen->navigationController() : nullptr;
        if (navigation)
            navigation->pushViewController(opened, true);
        else
            delete opened;
    };
    // The flag is ignored: any call puts the normal picture back.
    cover->expand = [menuButton](bool) {
        if (menuButton)
            menuButton->setBackgroundImage(Images::named(QStringLiteral("rightMenuImg")));
    };
    roomView->addSubview(cover);
    return cover;
}

void RoomDropDowns::recentlyTenQiBtnClick()
{
    View *roomView = m_room.screen->view();
    auto *cover = new View(roomView->bounds());
    cover->setBackgroundColor(Color::clear());
    cover->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { tenQiViewPressed(); }));
    roomView->addSubview(cover);
    m_tenQiCover = cover;
    if (m_room.sanJiaoImg)
        m_room.sanJiaoImg->setImageNamed(QStringLiteral("shangjiantou"));
    auto *panel = new RecentlyTenQiView(QRectF(10, RecentlyTenQiView::openTop(), Screen::width() - 20, 0),
                                        m_room.lotteryID, this);
    panel->setLastqi(m_room.lastqi);
    panel->setIsShow(true);
    cover->addSubview(panel);
    m_recentlyTenQiView = panel;
}

void RoomDropDowns::tenQiViewPressed()
{
    if (m_room.sanJiaoImg)
        m_room.sanJiaoImg->setImageNamed(QStringLiteral("xiajiantou"));
    // Emptying both members first means that a second tap during the half-second fade finds no
    // cover and starts no second animation.
    const QPointer<RecentlyTenQiView> panel = std::exchange(m_recentlyTenQiView, nullptr);
    if (panel) {
        panel->setIsShow(false);
        panel->cancelMe();
    }
    const QPointer<View> cover = std::exchange(m_tenQiCover, nullptr);
    if (!cover)
        return;
    Animation::animate(
        cover, 0.5, [cover] { if (cover) cover->setAlpha(0); },
        [cover, panel](bool) {
            // The panel has taken itself off the cover by now; both go.
            for (View *view : {static_cast<View *>(panel), static_cast<View *>(cover)})
                if (view) {
                    view->removeFromSuperview();
                    // Deferred deletion keeps the views alive until this callback has returned.
                    view->deleteLater();
                }
        });
}
