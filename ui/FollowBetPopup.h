#pragma once
#include "ui/Custom.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CardStage;

// What the follow-bet confirmation shows of a bet card's chat message: the
// sender's nickname and the card's body, whose fields are joined by "@"
// (issue, bet name, amount, then the play id, odds and rule id), and the
// odds the follow will be sent at.
struct BetCardMessage {
    QString messageFrom;
    QString messageContent;
    QString oddsText;
};

// The follow-bet confirmation of a bet card: sender, "%1 期", bet name with
// "(1:%1)" of the odds when it has them, and "%1 元宝". Confirm runs the block with "确定" and takes no more touches
// until the order has ended; cancel closes it. While another card is on
// screen, or when the body has fewer than three fields, it shows nothing
// and keeps no block.
class FollowBetPopup : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &)>;

    FollowBetPopup(CardStage &stage, QObject *parent);

    void show(const BetCardMessage &model, Block block);
    void confirm();
    void cancel();
    // The follow order has ended: the confirm button comes back and the card closes.
    void orderEnded();

    Custom *card() const { return m_card; }
    const BetCardMessage &message() const { return m_message; }

private:
    CardStage &m_stage;
    QPointer<Custom> m_card;
    bool m_closing = false;
    Block m_block;
    BetCardMessage m_message;
};
