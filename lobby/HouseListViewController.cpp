/*
 * Lists the rooms under one parent id, two to a row, and takes a tapped room into its chat. The
 * first load and the pull both go through requestHouseListData; a reply is parsed on a worker,
 * then swapped into m_dataArr and the table reloaded. A tap passes the nickname gate, goToRoomChat
 * works out the room from the button's place, and requestIsCanGoRoom asks the server before
 * pushing the chat. The parent and lottery ids must be set before the view loads, as the first
 * request uses them.
 */
#include "lobby/HouseListViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/UserManager.h"
#include "betting/ServerRecord.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HouseListCell.h"
#include "lobby/LobbyApi.h"
#include "lobby/OverlaidRequest.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"

#include <QJsonArray>
#include <QJsonObject>

HouseListViewController::HouseListViewController(QObject *parent) : FatherViewController(parent) {}

void HouseListViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("houselist_title"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    httpManger = new AFHttpRequestManager(this);

    const qreal top = Screen::isTallScreen() ? 98 : 74;
    m_myTableView = new Mytable(QRectF(0, top, Screen::width(), Screen::height() - top));
    m_myTableView->setBackgroundColor(Color::clear());
    m_myTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_myTableView->setShowsVerticalScrollIndicator(false);
    m_myTableView->setAllowsSelection(false);
    // cellForRow casts the dequeued cell to HouseListCell unchecked, so this identifier has to go
    // on making that type.
    m_myTableView->registerCell(HouseListCell::identifier(), [] { return new HouseListCell; });
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    view()->addSubview(m_myTableView);

    // Needs the httpManger made above. The reply handlers use m_header, which is made just after
    // this call, so they count on running later.
    requestHouseListData();
    m_header = new RefreshHeader(m_myTableView, [this] { requestHouseListData(); });
}

void HouseListViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void HouseListViewController::requestHouseListData()
{
    // Each request ends its own overlay: a pull while one is on its way leaves none behind.
    const QPointer<QObject> request = m_roomsRequest.start();
    m_hud = getUnderOverlay(
        *httpManger, this, LobbyApi::getRoomByParentID(m_parentID, m_lotteryID),
        [this, request](const QJsonObject &reply) {
            // Runs for outdated and refused replies too, so the pull header closes whatever
            // applyRooms decides.
            m_header->endRefreshing();
            applyRooms(reply, request);
        },
        [this] { m_header->endRefreshing(); });
}

namespace {

HouseModel roomOf(const QJsonValue &dictionary)
{
    HouseModel room;
    room.setValuesForKeysWithDictionary(dictionary);
    return room;
}

}  // namespace

void HouseListViewController::applyRooms(const QJsonObject &reply, const QPointer<QObject> &request)
{
    if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
        return;
    // The rooms are built on a worker; only those of the latest request are shown.
    dispatch::globalAsync(
        this, [reply] { return ServerRecord::listOf<HouseModel>(reply.value(QStringLiteral("result")), roomOf); },
        [this, request](QList<HouseModel> rooms) {
            // The work is tied to this screen, not to the request, so a stale result still arrives
            // here and is freed below instead of shown.
            if (request) {
                m_dataArr.swap(rooms);
                m_myTableView->reloadData();
            }
            // The rooms let go, those shown before or a stale reply's, are freed off the main thread.
            dispatch::releaseOffMain(rooms);
        });
}

// Rounds up: five rooms give three rows, no rooms give none.
int HouseListViewController::numberOfRows(TableView &, int) { return int((m_dataArr.size() + 1) / 2); }

qreal HouseListViewController::heightForRow(TableView &, const IndexPath &) { return HouseListCell::rowHeight(); }

TableViewCell *HouseListViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<HouseListCell *>(table.dequeueReusableCell(HouseListCell::identifier()));
    for (int i = 0; i < 2; ++i) {
        const qsizetype index = qsizetype(indexPath.row) * 2 + i;
        Button *button = cell->button(i);
        // Cells are reused, so hidden is set both ways. With five rooms, row 2 shows room 4 on the
        // left and hides the right button, whose index would be 5.
        button->setHidden(index >= m_dataArr.size());
        if (index >= m_dataArr.size())
            continue;
        const HouseModel &room = m_dataArr.at(index);
        button->setBackgroundImage(Images::named(QStringLiteral("fjlb_tu%1").arg(index % 4)));
        // The action carries the button, not the room, so the room is looked up in the list as it
        // stands after the tap.
        button->setAction([this, button] { houseBtnClick(button); });
        cell->nameLabel(i)->setText(room.title());
        button->setAccessibleName(room.title());  // the count above it is read apart
        cell->peopleLabel(i)->setText(QStringLiteral("在线 %1 人").arg(room.online_num()));
    }
    return cell;
}

void HouseListViewController::houseBtnClick(Button *button)
{
    // An absent nickname is as empty as an empty one.
    if (!UserManager::sharedUser()->nick_name().isEmpty()) {
        goToRoomChat(button);
        return;
    }
    // The pop-up can outlast this screen or the button, so both are held weakly and tested before
    // going on.
    QPointer<HouseListViewController> self(this);
    QPointer<Button> tapped(button);
    CustomAlertView::sharedAlert()->gegnxinNicknameWith(UserManager::sharedUser()->memberid(),
                                                        [self, tapped](const QString &) {
                                                            if (self && tapped)
                                                                self->goToRoomChat(tapped);
                                                        });
}

void HouseListViewController::goToRoomChat(Button *button)
{
    // The row the button stands in: half-way down its left edge, clear of the rows' rounded borders.
    const QPointF edge = button->convertPoint(QPointF(0, button->bounds().height() / 2), m_myTableView);
    // The converted point is relative to the visible table; the scroll offset turns it into
    // content coordinates. With rows 204 high and the table scrolled by 100, the middle of row 2's
    // button is at 410, and 510 falls in row 2 (408 to 612).
    const std::optional<IndexPath> row = m_myTableView->indexPathForRow(edge + m_myTableView->contentOffset());
    if (!row)
        return;
    // The right button of row 2 gives 1001 - 1000 + 4 = 5. The range check matters when a shorter
    // list came in while the nickname pop-up was open.
    const qsizetype index = button->tag() - HouseListCell::buttonTag + 2 * qsizetype(row->row);
    if (index >= 0 && index < m_dataArr.size())
        requestIsCanGoRoom(m_dataArr.at(index));
}

void HouseListViewController::requestIsCanGoRoom(const HouseModel &room)
{
    // The room is copied into the handler because m_dataArr can be swapped before the reply
    // arrives.
    getUnderOverlay(*httpManger, this, LobbyApi::getIsEnterRoom(room.ID()), [this, room](const QJsonObject &reply) {
        switch (Strings::integerValue(reply.value(QStringLiteral("flag")))) {
        case 1: {
            auto *chat = new ChatRoomViewController;
            chat->setTitleStr(room.title());
            chat->setRoomID(room.ID());
            chat->setRoomID2(m_parentID);
            chat->setLotteryID(m_lotteryID);
            chat->setTitleArray(room.titleArray());
            chat->setRoom_level(room.room_level());
            // Without a navigation controller nothing would take the chat over, so it is deleted.
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(chat, true);
            else
                delete chat;
            break;
        }
        case 0:
            CustomAlertView::sharedAlert()->alertViewWithTitle(
                QStringLiteral("提示"), ServerRecord::fieldText(reply.value(QStringLiteral("msg"))),
                CustomAlertView::OkBlock{});
            break;
        case -2:
            CustomAlertView::sharedAlert()->droppedNotice();
            break;
        default:
            break;
        }
    });
}
