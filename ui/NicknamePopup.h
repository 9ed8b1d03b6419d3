#pragma once
#include "ui/Nickname.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CardStage;
class GestureRecognizer;

// The nickname card: its confirm sends the nickname and, once the server
// took it, the card closes and the block runs with "yes". While another
// card is on screen it shows nothing and keeps no block. A reply that the
// sign-in has dropped asks for `droppedNotice`.
class NicknamePopup : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &)>;

    NicknamePopup(CardStage &stage, std::function<void()> droppedNotice, QObject *parent);

    void show(Block block);
    void submit();
    void cancel();
    // Ends the editing of the nickname field.
    void endEditing();

    Nickname *card() const { return m_card; }

private:
    void restoreButton();
    void answer(const QByteArray &reply, const QString &nickname);
    void close(std::function<void()> closed);

    CardStage &m_stage;
    std::function<void()> m_droppedNotice;
    QPointer<Nickname> m_card;
    QPointer<GestureRecognizer> m_dimTap;
    Block m_block;
    bool m_observesGiftInvitation = false;
};
