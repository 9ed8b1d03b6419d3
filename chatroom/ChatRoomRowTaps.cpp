/*
 * Answers taps on the rows of the list. A bet card is looked up by its row's serial and checked
 * against the clock before a follow dialog is asked for; a serial no longer in the list is
 * ignored.
 */
#include "chatroom/ChatRoom.h"

#include "Common/UserManager.h"
#include "platform/core/Strings.h"

#include <QJsonValue>

void ChatRoom::genTouBtnClick(quint64 rowSerial)
{
    const qsizetype index = m_list.indexOf(rowSerial);
    if (index < 0)
        return;
    const MessageModel &card = m_list.arrMessageModel().at(index);
    if (messageKindOfNumber(card.type()) != MessageKind::BetCard)
        return;
    // The issue is the text before the first "@" of the card's content, so "123@a@b" gives "123".
    const QString issue = card.messageContent().section(QLatin1Char('@'), 0, 0);
    const QString tip = QStringLiteral("提示");
    if (m_clock->isNotTouZhuTime())
        emit alert(tip, QStringLiteral("还未到投注时间噢"));
    else if (!takesBets(m_clock->state()))
        emit alert(tip, QStringLiteral("已封盘，停止下注"));
    else if (issue == m_clock->nowLottery().Issue())
        emit followRequested(card);
    else
        emit alert(tip, QStringLiteral("只能跟投当前期"));
}

void ChatRoom::headPressed(const RowAvatar &avatar)
{
    const UserManager *user = UserManager::sharedUser();
    if (Strings::integerValue(QJsonValue(user->IsRoomOwner())) == 1 && avatar.userMemberID != user->memberid())
        emit muteDialogRequested(avatar);
}
