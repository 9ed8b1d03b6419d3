#pragma once
#include "ui/JinYanView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class CardStage;

// The mute pop-up: the member's avatar (an address), nickname and user name
// on a card over the cards' dim view. Nothing at all while another card is
// on screen. Mute closes it, then runs the block with the chosen duration,
// the reason and "1"; ban runs it at once with "3" and leaves it up. While
// it is up, its content rests on the keyboard when the reason is edited.
class MutePopup : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &timeNum, const QString &reason, const QString &action)>;

    MutePopup(CardStage &stage, QObject *parent);

    void show(const QString &imageUrl, const QString &nickName, const QString &userStr, Block block);
    void cancel();
    void mute();
    void ban();
    // Closes without the block (after a confirmed ban).
    void dismiss();

    void keyboardWillShow(const QVariant &userInfo);
    void keyboardWillHide(const QVariant &userInfo);
    // Rest the content's bottom on the keyboard's top edge, or put it back.
    void restOnKeyboard(const QVariant &userInfo);
    void putBack(const QVariant &userInfo);

    JinYanView *card() const { return m_card; }
    const Block &block() const { return m_block; }

private:
    void close(std::function<void()> closed);
    bool isEditingReason() const;
    // Translates the content by (keyboard top - screen height) + extra,
    // over the keyboard's own duration.
    void moveWithKeyboard(const QVariant &userInfo, qreal extra);

    CardStage &m_stage;
    QPointer<JinYanView> m_card;
    Block m_block;
    bool m_closing = false;
};
