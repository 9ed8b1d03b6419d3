/*
 * Builds the member's own rows and the room's local notices and sends texts to the group chat.
 * localMessage makes the record behind a row, RowBuilder its look, and the list returns a serial
 * for it. Outcomes that come later find their row by that serial, because its index can shift or
 * the row can be gone by then.
 */
#include "chatroom/ChatRoom.h"

#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"

MessageModel ChatRoom::localMessage(MessageKind kind, const QString &desc) const
{
    const UserManager *user = UserManager::sharedUser();
    // The time is whole seconds, the milliseconds divided by 1000 with the rest dropped: 5999 ms
    // gives "5".
    QVariantMap dic{
        {QStringLiteral("type"), typeText(kind)},
        {QStringLiteral("imageName"), user->userlogo()},
        {QStringLiteral("desc"), desc},
        {QStringLiteral("time"), QString::number(Clock::nowMs() / 1000)},
        {QStringLiteral("person"), true},
        {QStringLiteral("messagedirect"), QStringLiteral("1")},
        {QStringLiteral("name"), user->nick_name()},
    };
    if (kind == MessageKind::Text || kind == MessageKind::BetCard) {
        dic.insert(QStringLiteral("memberid"), user->memberid());
        dic.insert(QStringLiteral("user_name"), user->user_name());
    }
    if (kind == MessageKind::Welcome)
        dic.insert(QStringLiteral("usergrade"), m_myGrade);
    return MessageModel::initWithModel(dic);
}

quint64 ChatRoom::appendLocal(MessageKind kind, const QString &desc, RoomRow row, RoomMessageList::Scroll scroll)
{
    return m_list.append(std::move(row), localMessage(kind, desc), scroll);
}

void ChatRoom::sendMess(const QString &text)
{
    const MessageModel message = localMessage(MessageKind::Text, text);
    RoomRow row = rows().bubbleView(text, true, message, m_myGrade);
    // Read once, so that the failure mark and the choice below agree. Offline the row appears
    // already marked as failed and a reconnect is started; messFailBtnClick() is where the text is
    // tried again.
    const bool connected = isConnectIM();
    row.isSendMessFail = !connected;
    // The row has to be in the list before the send, which needs its serial for the outcome and
    // its index for the message.
    const quint64 serial = m_list.append(std::move(row), message, RoomMessageList::Scroll::Own);
    if (connected)
        sendOnChat(serial, text);
    else
        againConectXmpp();
}

// Sends a text of the member's row; the outcome marks the row, if it is still kept.
void ChatRoom::sendOnChat(quint64 rowSerial, const QString &text)
{
    XMPPManager::sharedManager()->sendGroupMessage(
        text, m_inputs.roomID, typeText(MessageKind::Text), QString::number(m_list.indexOf(rowSerial)), this,
        [this, rowSerial](const QString &, bool sent) {
            if (RoomRow *row = m_list.row(rowSerial)) {
                row->isSendMessFail = !sent;
                m_list.rowStateChanged(rowSerial);
            }
        });
}

void ChatRoom::messFailBtnClick(quint64 rowSerial)
{
    RoomRow *row = m_list.row(rowSerial);
    if (!row)
        return;
    if (!isConnectIM()) {
        againConectXmpp();
        emit toast(Toast::Long, QStringLiteral("已断开连接"));
        return;
    }
    row->isStartActivityIndicator = true;
    m_list.rowStateChanged(rowSerial);
    // The spinner ends after its fixed time, whatever the send's outcome; the failure mark is
    // changed separately by the callback below.
    dispatch::mainAfter(resendSpinnerMs, this, [this, rowSerial] {
        if (RoomRow *spinning = m_list.row(rowSerial)) {
            spinning->isStartActivityIndicator = false;
            m_list.rowStateChanged(rowSerial);
        }
    });
    const qsizetype index = m_list.indexOf(rowSerial);
    XMPPManager::sharedManager()->sendGroupMessage(
        m_list.arrMessageModel().at(index).messageContent(), m_inputs.roomID, typeText(MessageKind::Text),
        QString::number(index), this, [this, rowSerial](const QString &, bool sent) {
            // The row still carries its failure mark from before, so a failed retry leaves it as
            // it is.
            if (!sent)
                return;
            if (RoomRow *resent = m_list.row(rowSerial)) {
                resent->isSendMessFail = false;
                m_list.rowStateChanged(rowSerial);
            }
        });
}

void ChatRoom::sendTouZhu(const QStringList &fields)
{
    const MessageModel message = localMessage(MessageKind::BetCard, fields.join(QLatin1Char('@')));
    // The fields are joined with "@" and read back by betCardFields(), the way received cards are
    // read, so own and received cards get their fields by the same rules. This only adds the row;
    // nothing is sent to the chat from here.
    const QStringList six = RowBuilder::betCardFields(message.messageContent());
    m_list.append(rows().touzhuView(six, true, message, m_myGrade), message, RoomMessageList::Scroll::Own);
}

void ChatRoom::gifBtnClicked(const QString &content)
{
    const MessageModel message = localMessage(MessageKind::Gif, content);
    m_list.append(rows().gifView(true, message), message, RoomMessageList::Scroll::Own);
}

void ChatRoom::sendXiTongNews()
{
    appendLocal(MessageKind::MinuteWarning, {}, rows().xiTongView(m_clock->nowLottery().Issue()), RoomMessageList::Scroll::Notice);
}

void ChatRoom::sendSystemBriefMessage(const QString &text)
{
    appendLocal(MessageKind::Brief, text, rows().systemShowJinYanView(text), RoomMessageList::Scroll::Notice);
}

void ChatRoom::sendXiTongNewsa()
{
    // Reads the clock's last draw, so the clock must store a new draw before it calls this.
    const Lottery10Model &last = m_clock->lastLottery();
    const QString sizing = RowBuilder::kaiJiangText(last, QStringLiteral("23:55"));
    appendLocal(MessageKind::Brief, {}, rows().systemShowKaiJiangView(sizing, last), RoomMessageList::Scroll::Notice);
}

void ChatRoom::sendSystemShowTouZhuIfoView(const QString &text, const QString &qiNum)
{
    appendLocal(MessageKind::BetsNotice, text, rows().systemShowTouZhuIfoView(text, qiNum), RoomMessageList::Scroll::Notice);
}

void ChatRoom::sendWelcomeLevelMessage()
{
    // The name and grade are those that welcome() kept; settleHeldWelcome() calls this only when
    // both are filled.
    appendLocal(MessageKind::Welcome, {},
                rows().welcomeLevelView(firstComeClientNickName, firstComeClientGrade), RoomMessageList::Scroll::Notice);
}
