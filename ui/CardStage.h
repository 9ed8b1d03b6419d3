#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <vector>

// The card pop-ups' one dim view and the cards standing over it. The dim
// view comes with the first card and goes with the last; it always lies
// directly under the top card, so only the top card takes touches. A card
// that waits its turn comes up once no card is left on screen.
class CardStage : public QObject {
    Q_OBJECT
public:
    explicit CardStage(QObject *parent = nullptr);
    ~CardStage() override;

    // The dim view while a card is on screen (tishiBottonView).
    View *dimView() const { return m_dim; }
    // A card is on screen, coming up or going down.
    bool isOccupied() const;
    // Runs `bring` now when no card is on screen, else once none is left;
    // dropped when `context` goes first.
    void whenClear(QObject *context, std::function<void()> bring);

    // Puts `card` on the window at `entry`, over the dim view, and moves it
    // to `rest` while the dim view darkens (0.3 s).
    void raise(View *card, const QRectF &entry, const QRectF &rest);
    // Moves `card` back to where it entered (0.3 s) and takes it off the
    // window, and the dim view with the last card; then `closed`, then a
    // card that waited. False when the card is not up or already going.
    bool lower(View *card, std::function<void()> closed = {});

private:
    struct Standing {
        QPointer<View> card;
        QRectF entry;
        bool going = false;
    };
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> bring;
    };

    Standing *find(const View *card);
    void forgetGoneCards();
    void takeOff(View *card);
    void bringWaitingCard();

    QPointer<View> m_dim;
    QList<Standing> m_cards;  // bottom to top
    std::vector<Waiting> m_waiting;
};
