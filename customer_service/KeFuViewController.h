#pragma once
#include "Common/FatherViewController.h"

// The service chat over the app's own chat connection.
class KeFuViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    bool isFromRegistView = false;  // opened from a registration panel
    bool isFromHomePage = false;
    // Opened from a room: the room whose id names the chat's resource.
    void setRoomID(const QString &roomID) { m_roomID = roomID; }
    QString roomID() const { return m_roomID; }
    void setIsFromChatRoom(bool fromRoom) { m_isFromChatRoom = fromRoom; }
    bool isFromChatRoom() const { return m_isFromChatRoom; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    QString m_roomID;
    bool m_isFromChatRoom = false;
};
