/*
 * Connects the room's view controller with the betting panel and the emoji board, and answers what
 * they ask about the room. They reach the controller through the interfaces BettingRoom and
 * FaceBoardHost, and the short methods at the end pass calls on to m_room and the objects it
 * holds. buildFaceBoard hands over textView, so the input bar has to be built before it.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "chatroom/views/BettingPanel.h"
#include "ui/InputVerdicts.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <QJsonArray>

// The betting panel covers the room above the input bar; the emoji board lies below the screen.
void ChatRoomViewController::buildTouZhuView()
{
    touZhuPanel = new BettingPanel(static_cast<BettingRoom &>(*this));
    touZhuPanel->setFrame(view()->bounds());
    view()->addSubview(touZhuPanel);
    // Reuses the list's drag handler to lower the input bar. It reads the list and the bar when
    // the signal arrives, so both must exist before the panel can be opened.
    connect(touZhuPanel, &BettingPanel::openingAsked, this,
            [this] { scrollViewWillBeginDragging(*chatTableView); });
    TextField *amount = touZhuPanel->textField();
    amount->setTextDidChange([this, amount] { textFieldDidChange(amount); });
    amount->setShouldReturn([this, amount] { return textFieldShouldReturn(amount); });
}

void ChatRoomViewController::textFieldDidChange(TextField *field)
{
    if (field != touZhuPanel->textField())
        return;
    const QString cut = InputVerdicts::textFieldDidChange(field->text());
    // Written back only when the check changed the text, so an accepted entry is not set again
    // while the member types.
    if (cut != field->text())
        field->setText(cut);
}

bool ChatRoomViewController::textFieldShouldReturn(TextField *field)
{
    if (!textView->isFirstResponder() && field->isFirstResponder())
        field->resignFirstResponder();
    return true;
}

void ChatRoomViewController::buildFaceBoard()
{
    faceBoard = new FaceBoard(view(), textView, static_cast<FaceBoardHost *>(this));
    faceBoard->setParent(this);
}

QString ChatRoomViewController::currentIssue() const { return m_room->clock().nowLottery().Issue(); }
DrawState ChatRoomViewController::drawState() const { return m_room->clock().state(); }
bool ChatRoomViewController::isNotTouZhuTime() const { return m_room->clock().isNotTouZhuTime(); }
// The room's odds count once the pickers show them.
bool ChatRoomViewController::isGetPlayOddsSucc() const
{
    // The panel pointer is tested because this can be asked before buildTouZhuView has run; the
    // answer is then false.
    return m_room->isGetPlayOddsSucc() && touZhuPanel && !touZhuPanel->isFillingPickers();
}
QString ChatRoomViewController::remainText() const { return m_room->header().remain.text; }
// remainText reads the header while this writes to the account, so the two do not touch the same
// field here.
void ChatRoomViewController::setRemainText(const QString &text) { m_room->account().setRemain(text); }
void ChatRoomViewController::reloadRemain() { m_room->account().getAmountClick(); }
qint64 ChatRoomViewController::minBetMoney() const { return m_room->account().min_betmoney; }
qint64 ChatRoomViewController::singleBet() const { return m_room->account().singlebet; }
void ChatRoomViewController::againConectXmpp() { m_room->againConectXmpp(); }
void ChatRoomViewController::sendTouZhu(const QStringList &card) { m_room->sendTouZhu(card); }
bool ChatRoomViewController::isGetPeiLuInfo() const { return m_room->isGetPeiLuInfo(); }
QJsonArray ChatRoomViewController::daxiaoArr() const { return m_room->daxiaoArr().toArray(); }
QString ChatRoomViewController::descriptionStr() const { return m_room->descriptionStr(); }
void ChatRoomViewController::addGifMessage(const QString &content) { m_room->gifBtnClicked(content); }
