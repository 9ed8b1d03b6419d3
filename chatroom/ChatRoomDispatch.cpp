#include "chatroom/ChatRoom.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/UserManager.h"
#include "chatroom/RoomApi.h"
#include "platform/core/Strings.h"

#include <QJsonArray>

void ChatRoom::accepNewMeassge(const MessageModel &message)
{
    if (message.roomID() != m_inputs.roomID)
        return;
    const QString type = message.messageType();
    const RowBuilder builder = rows();
    if (type == QLatin1String("1")) {
        appendReceived(builder.bubbleView(message.messageContent(), false, message, myGrade), message);
    } else if (type == QLatin1String("2")) {
        appendReceived(builder.touzhuView(RowBuilder::betCardFields(message.messageContent()), false, message, myGrade),
                       message);
    } else if (type == QLatin1String("5")) {
        appendReceived(builder.systemShowJinYanView(message.messageContent()), message);
        // Any member can send such a notice: only the server's answer mutes.
        if (message.messageMemberID() == UserManager::sharedUser()->memberid())
            requestClientJinYanState();
    } else if (type == QLatin1String("10")) {
        appendReceived(builder.systemShowJinYanView(message.messageContent()), message);
    } else if (type == QLatin1String("11")) {
        welcome(message);
    } else if (type == QLatin1String("9")) {
        buildPaoMaDeng(message.messageContent());
    }
}

void ChatRoom::appendReceived(RoomRow row, const MessageModel &message)
{
    m_list.append(std::move(row), message, RoomMessageList::Scroll::Received);
}

// The first welcome after the room opened waits for the history, so that it stands below it.
void ChatRoom::welcome(const MessageModel &message)
{
    if (isFirstWelcomLevel && !isWelcomLevel) {
        firstComeClientGrade = message.userGrade();
        firstComeClientNickName = message.messageFrom();
        isWelcomLevel = true;
        return;
    }
    appendReceived(rows().welcomeLevelView(message.messageFrom(), message.userGrade()), message);
    isFirstWelcomLevel = false;
}

void ChatRoom::requestLastTenMessage()
{
    const UserManager *user = UserManager::sharedUser();
    const QString memberID = user->memberid(), nickName = user->nick_name();
    httpManger->httpGetManager(
        RoomApi::getRoomTop10Chats(m_inputs.roomID), {}, this,
        [this, memberID, nickName](const QJsonValue &reply) {
            m_startUpReAsk.answered();
            showHistory(reply, memberID, nickName);
            settleHeldWelcome();
            getSurplusDateDataAndLastQiDataAndPeiLuAndMoney();
        },
        [this](const QString &text) { startUpFailed([this] { requestLastTenMessage(); }, text); });
}

void ChatRoom::showHistory(const QJsonValue &reply, const QString &memberID, const QString &nickName)
{
    const QJsonObject object = reply.toObject();
    if (Strings::integerValue(object.value(QStringLiteral("flag"))) != 1)
        return;
    for (const QJsonValue &item : object.value(QStringLiteral("result")).toArray()) {
        if (!item.isObject())
            continue;
        MessageModel message = MessageModel::initWithUrlModel(item.toObject());
        message.setPerson(isOwnMessage(message, memberID, nickName));
        const RowBuilder builder = rows();
        if (message.type() == QLatin1String("1")) {
            myGrade = message.userGrade();
            m_list.append(builder.bubbleView(message.messageContent(), message.person(), message, myGrade), message,
                          RoomMessageList::Scroll::None);
        } else if (message.type() == QLatin1String("2")) {
            m_list.append(builder.touzhuView(RowBuilder::betCardFields(message.messageContent()), message.person(),
                                             message, myGrade),
                          message, RoomMessageList::Scroll::None);
        }
    }
    m_list.historyShown();
}

// By the sender's member id; by the nickname only where the item has no member id.
bool ChatRoom::isOwnMessage(const MessageModel &message, const QString &memberID, const QString &nickName) const
{
    if (!message.messageMemberID().isEmpty())
        return !memberID.isEmpty() && message.messageMemberID() == memberID;
    return !nickName.isEmpty() && message.messageFrom() == nickName;
}

void ChatRoom::settleHeldWelcome()
{
    if (!isFirstWelcomLevel)
        return;
    if (!isWelcomLevel) {
        isWelcomLevel = true;
        return;
    }
    if (!firstComeClientNickName.isEmpty() && !firstComeClientGrade.isEmpty())
        sendWelcomeLevelMessage();
    isFirstWelcomLevel = false;
}
