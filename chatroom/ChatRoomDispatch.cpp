/*
 * Brings chat messages into the room's list, from the live group chat and from the history
 * request. A live message is turned into a row by its kind in accepNewMeassge; a history reply is
 * read by readHistory on a worker, shown by showHistory, and followed by the held welcome and the
 * next request of the start-up chain. Both paths build their rows with the shared m_myGrade, and
 * two flags settle whether the first welcome is held back or shown.
 */
#include "chatroom/ChatRoom.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/UserManager.h"
#include "chatroom/MessageKind.h"
#include "chatroom/RoomApi.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"

#include <QJsonArray>

#include <optional>

// The rows the list keeps, then the text before them.
ChatRoom::HistoryRead ChatRoom::readHistory(const QJsonValue &reply)
{
    HistoryRead read;
    const QJsonObject object = reply.toObject();
    read.accepted = Strings::integerValue(object.value(QStringLiteral("flag"))) == 1;
    if (!read.accepted)
        return read;
    const QJsonArray items = object.value(QStringLiteral("result")).toArray();
    // Once the kept rows are full, the walk goes on only until it meets an older text: bet cards
    // in between are passed over, and the text's grade ends the loop. With fewer items gradeBefore
    // stays unset.
    for (qsizetype i = items.size() - 1; i >= 0 && !read.gradeBefore; --i) {
        const QJsonValue item = items.at(i);
        if (!item.isObject())
            continue;
        MessageModel message = MessageModel::initWithUrlModel(item.toObject());
        // History items are sorted by type(), live messages by messageType(). Items of other kinds
        // are skipped before the capacity check, so they take up no place in it.
        const MessageKind kind = messageKind(message.type());
        if (kind != MessageKind::Text && kind != MessageKind::BetCard)
            continue;
        if (read.shown.size() < RoomMessageList::capacity)
            read.shown.append(std::move(message));
        else if (kind == MessageKind::Text)
            read.gradeBefore = message.userGrade();
    }
    return read;
}

void ChatRoom::accepNewMeassge(const MessageModel &message)
{
    if (message.roomID() != m_inputs.roomID)
        return;
    const RowBuilder builder = rows();
    // The false given to the row builders marks the row as another member's; the member's own
    // sends pass true from their own methods.
    switch (messageKind(message.messageType())) {
    case MessageKind::Text:
        appendReceived(builder.bubbleView(message.messageContent(), false, message, m_myGrade), message);
        break;
    case MessageKind::BetCard:
        appendReceived(builder.touzhuView(RowBuilder::betCardFields(message.messageContent()), false, message, m_myGrade),
                       message);
        break;
    case MessageKind::Brief:
        appendReceived(builder.systemShowJinYanView(message.messageContent()), message);
        // Any member can send such a notice: only the server's answer mutes.
        if (message.messageMemberID() == UserManager::sharedUser()->memberid())
            requestClientJinYanState();
        break;
    case MessageKind::RoomNotice:
        appendReceived(builder.systemShowJinYanView(message.messageContent()), message);
        break;
    case MessageKind::Welcome:
        welcome(message);
        break;
    case MessageKind::Marquee:
        buildPaoMaDeng(message.messageContent());
        break;
    default:
        break;
    }
}

void ChatRoom::appendReceived(RoomRow row, const MessageModel &message)
{
    m_list.append(std::move(row), message, RoomMessageList::Scroll::Received);
}

// The first welcome after the room opened waits for the history, so that it stands below it.
void ChatRoom::welcome(const MessageModel &message)
{
    // Held only while no welcome was shown and the history has not settled the matter.
    // isWelcomLevel is set either here, with a welcome held, or by settleHeldWelcome() when none
    // had come.
    if (m_isFirstWelcomLevel && !isWelcomLevel) {
        firstComeClientGrade = message.userGrade();
        firstComeClientNickName = message.messageFrom();
        isWelcomLevel = true;
        return;
    }
    appendReceived(rows().welcomeLevelView(message.messageFrom(), message.userGrade()), message);
    m_isFirstWelcomLevel = false;
}

void ChatRoom::requestLastTenMessage()
{
    const UserManager *user = UserManager::sharedUser();
    // Taken before the request, so the history is matched against the member who asked for it,
    // even if the signed-in user changes before the reply.
    const QString memberID = user->memberid(), nickName = user->nick_name();
    httpManger->httpGetManager(
        RoomApi::getRoomTop10Chats(m_inputs.roomID), {}, this,
        [this, memberID, nickName](const QJsonValue &reply) {
            m_startUpReAsk.answered();
            dispatch::globalAsync(this, [reply] { return readHistory(reply); },
                                  [this, memberID, nickName](HistoryRead read) {
                                      // The history rows must be in the list before the held
                                      // welcome is added. A reply the server did not accept adds
                                      // no rows, but the welcome is still settled and the chain
                                      // still goes on.
                                      showHistory(std::move(read), memberID, nickName);
                                      settleHeldWelcome();
                                      getSurplusDateDataAndLastQiDataAndPeiLuAndMoney();
                                  });
        },
        [this](const QString &text) { startUpFailed([this] { requestLastTenMessage(); }, text); });
}

void ChatRoom::showHistory(HistoryRead read, const QString &memberID, const QString &nickName)
{
    if (!read.accepted)
        return;
    if (read.gradeBefore)
        m_myGrade = *read.gradeBefore;
    const RowBuilder builder = rows();
    // Runs from oldest to newest, since read.shown is newest first. Each text updates m_myGrade
    // before its row is built, and a bet card takes the grade of the last text before it;
    // gradeBefore serves the cards that stand ahead of the first text.
    for (auto it = read.shown.rbegin(); it != read.shown.rend(); ++it) {
        MessageModel &message = *it;
        const bool text = messageKind(message.type()) == MessageKind::Text;
        if (text)
            m_myGrade = message.userGrade();
        message.setPerson(isOwnMessage(message, memberID, nickName));
        m_list.append(text ? builder.bubbleView(message.messageContent(), message.person(), message, m_myGrade)
                           : builder.touzhuView(RowBuilder::betCardFields(message.messageContent()), message.person(),
                                                message, m_myGrade),
                      message, RoomMessageList::Scroll::None);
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
    if (!m_isFirstWelcomLevel)
        return;
    // No welcome came before the history: setting the flag lets the next one through welcome()
    // straight into the list.
    if (!isWelcomLevel) {
        isWelcomLevel = true;
        return;
    }
    if (!firstComeClientNickName.isEmpty() && !firstComeClientGrade.isEmpty())
        sendWelcomeLevelMessage();
    m_isFirstWelcomLevel = false;
}
