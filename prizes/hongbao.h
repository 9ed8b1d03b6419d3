#pragma once
#include "prizes/GiftList.h"
#include "platform/views/View.h"

#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;

// The red packet over the whole window: the member's picture and nickname,
// the level line and the packet line on an envelope with a gold coin. A tap
// on the coin claims the gift first in the list when the packet is first
// tapped, and every later tap of that showing claims the same gift; the coin turns in
// half-turns until the server has answered. Accepted, it makes a last turn,
// the coin sound plays, "motai" is posted and the envelope flies apart;
// then the packet leaves the window and puts every part back for the next
// gift. Refused (or not reached), the coin stops, a line says so, and the
// member taps the coin to try again or closes the packet. The server may have
// credited the gift all the same, so no claim goes out before the wheel
// screen has the gift list again: a gift still there is claimed again, a
// gift gone from there was credited, and the packet opens as if accepted.
//
// The wheel screen makes one packet, owns it, and attaches it to the window
// for each gift.
class hongbao : public View {
    Q_OBJECT
public:
    explicit hongbao(const QRectF &frame = {}, QWidget *parent = nullptr);

    // The coin's style: 1 gold, 2 clear; other values only stored.
    void beganAction(int style);
    // The coin's tap: claims and turns.
    void openHong();
    // Sends the claim of the first gift.
    void tijiaohongbao();
    void setBtnselecetAction();
    // The end of one of the packet's animations: "bat" a half-turn of the
    // coin, "openkey" its last turn, an empty key the lower part's flight.
    void animationDidStop(const QString &key, bool finished);

    // The wheel screen's list; looked at, not kept.
    std::weak_ptr<GiftList> dataArr;
    // Runs when a claim has failed: the list is to be asked again.
    std::function<void()> claimFailed;
    // The list asked again after a failed claim has arrived (in `dataArr`),
    // or the asking failed and goes on.
    void giftsAskedAgain(bool arrived);
    int typeNum = 0;
    // The claim of the gift being opened was accepted.
    bool getResouce = false;
    // The amount of the gift whose claim was last accepted.
    QString claimedMoney() const { return m_claimedMoney; }

    // The envelope card, 280 × 375 points centred on the screen; its view
    // spans the screen so that the parts fly beyond the card when it opens.
    ImageView *backImg;
    Label *lab;
    Label *levelLab;
    Button *btnImg;
    ImageView *topImg;
    ImageView *botImg;
    ImageView *photoImg;
    Label *nameLab;
    // Shown after a failed claim: what happened, and the way out.
    Label *failLab;
    Button *closeBtn;

    // Where the card's top left corner lies in backImg.
    QPointF cardOrigin() const { return m_cardOrigin; }
    // Centres (y, in card points) of the flap, the lower part, the packet, name and level
    // lines and the picture, kept while the envelope is open.
    qreal upy = 0;
    qreal dowy = 0;
    qreal labup = 0;
    qreal namey = 0;
    qreal level = 0;
    qreal photoy = 0;

private:
    enum class Claim { None, Waiting, Accepted, Failed };

    void rememberPlaces();
    void halfTurn();
    void lastTurn();
    void stopCoin();
    void openEnvelope();
    // Off the window, every part back in place.
    void closePacket();
    void sendClaim();
    void claimAnswered(const QString &giftid, bool accepted);
    // The gift was credited though its answer was lost.
    void claimedMeanwhile();

    // Places `view` of `size` centred at the card point `centre`.
    void placeOnCard(View *view, const QPointF &centre, const QSizeF &size) const;
    qreal cardY(View *view) const { return view->center().y() - m_cardOrigin.y(); }
    void moveToCardY(View *view, qreal y) const;

    QPointF m_cardOrigin;
    Claim m_claim = Claim::None;
    // A claim failed and the list has not been had again since.
    bool m_giftsInDoubt = false;
    // The gift this showing claims, from its first tap until the packet closes.
    LotteryModel m_gift;
    QString m_claimedMoney;
    // A tap came while the list was in doubt: its claim waits for the list.
    bool m_claimDeferred = false;
};
