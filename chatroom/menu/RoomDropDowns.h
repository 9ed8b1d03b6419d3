#pragma once
#include "betting/Lottery10Model.h"
#include "betting/RecentlyTenQiView.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Button;
class ChatCoverView;
class ImageView;
class View;
class ViewController;

// The room screen's two drop-downs: the room menu from the navigation
// bar's menu button and the last ten draws under the header. The room
// screen makes one when its views are built and calls the three actions.
class RoomDropDowns : public QObject {
    Q_OBJECT
public:
    // What the room hands its drop-downs.
    struct Room {
        ViewController *screen = nullptr;  // the covers go on its view; screens are pushed on its navigation
        Button *rightMenuBtn = nullptr;
        ImageView *sanJiaoImg = nullptr;
        qint64 lotteryID = 0;
        // The drop-down's newest draw (ChatRoom::lastqi).
        std::function<void(const Lottery10Model &newest)> lastqi;
    };

    explicit RoomDropDowns(Room room);

    // Opens the room menu.
    ChatCoverView *rightMenuBtnClick();
    // Opens the last-ten drop-down over a clear view; a tap on it closes it.
    void recentlyTenQiBtnClick();
    void tenQiViewPressed();

    // The open drop-down, or nullptr.
    RecentlyTenQiView *recentlyTenQiView() const { return m_recentlyTenQiView; }

private:
    Room m_room;
    QPointer<View> m_tenQiCover;
    QPointer<RecentlyTenQiView> m_recentlyTenQiView;
};
