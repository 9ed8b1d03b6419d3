#pragma once
#include "Common/FatherViewController.h"
#include "lobby/HouseModel.h"
#include "platform/core/Dispatch.h"
#include "platform/views/TableView.h"
#include "ui/LatestRequest.h"
#include "ui/LoadVeil.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class AFHttpRequestManager;
class Button;
class Mytable;
class RefreshHeader;

// The rooms of one grade of one lottery, two side by side per row; pulled
// down, it asks for them again. A tap on a room asks a member without a
// nickname for one first, then runs the room's entry check and, allowed,
// opens the chat room.
class HouseListViewController : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit HouseListViewController(QObject *parent = nullptr);

    // Set by the opener before the push.
    void setLotteryID(qint64 lotteryID) { m_lotteryID = lotteryID; }
    void setParentID(qint64 parentID) { m_parentID = parentID; }
    qint64 lotteryID() const { return m_lotteryID; }
    qint64 parentID() const { return m_parentID; }
    const QList<HouseModel> &dataArr() const { return m_dataArr; }
    Mytable *myTableView() const { return m_myTableView; }
    RefreshHeader *refreshHeader() const { return m_header; }
    // The overlay of the latest rooms request while it is on its way.
    LoadVeil *hud() const { return m_hud; }

    void requestHouseListData();
    void houseBtnClick(Button *button);
    void goToRoomChat(Button *button);
    void requestIsCanGoRoom(const HouseModel &room);

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    // Shows the rooms of a reply to `request` unless a later one was made.
    void applyRooms(const QJsonObject &reply, const QPointer<QObject> &request);

    qint64 m_lotteryID = 0;
    qint64 m_parentID = 0;
    dispatch::ListFreedOffMain<HouseModel> m_dataArr;
    LatestRequest m_roomsRequest{this};
    AFHttpRequestManager *httpManger = nullptr;
    QPointer<LoadVeil> m_hud;
    Mytable *m_myTableView = nullptr;
    RefreshHeader *m_header = nullptr;
};
