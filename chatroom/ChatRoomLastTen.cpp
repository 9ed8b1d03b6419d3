/*
 * Completes the header from the newest draw of the drop-down, if it still shows a "?" result for
 * that same issue, and hands the draw to the clock as its last one.
 */
#include "chatroom/ChatRoom.h"

void ChatRoom::lastqi(const Lottery10Model &newest)
{
    const QString issueText = QStringLiteral("第 %1 期").arg(newest.Issue());
    if (!m_header.lastResults.text.startsWith(QLatin1Char('?')) || m_header.lastQi.text != issueText)
        return;
    m_header.lastResults.text = QStringLiteral("%1 = %2 (%3)")
                                    .arg(newest.numbersJoinedBy(QStringLiteral(" + ")), newest.SumValue(),
                                         newest.RealWin());
    m_header.lastQi = {issueText, false, 2, newest.Issue().size()};
    DrawClock &clock = *m_clock;
    clock.lastQiStr = newest.Issue();
    clock.lastLottery = newest;
    emit headerChanged();
    // The first result only clears the first-time flag; a later one is announced.
    if (!clock.isFirstRequstLastQi && clock.isGetKaiJiang) {
        sendXiTongNewsa();
        clock.isGetKaiJiang = false;
    } else if (clock.isFirstRequstLastQi) {
        clock.isFirstRequstLastQi = false;
    }
}
