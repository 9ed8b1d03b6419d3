/*
 * Brings cards onto the key window and takes them off again, over one dim view that they share.
 * raise animates a card from its entry frame to its rest frame; lower animates it back, after
 * which takeOff removes it and bringWaitingCard runs what whenClear has queued. The dim view is
 * made when there is none and dropped when no card is left.
 */
#include "ui/CardStage.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace {

constexpr double kCardSeconds = 0.3;

QColor dimmed() { return Color::rgb(0, 0, 0, 0.7); }
QColor undimmed() { return Color::rgb(0, 0, 0, 0); }

}  // namespace

CardStage::CardStage(QObject *parent) : QObject(parent) {}

CardStage::~CardStage() { delete m_dim; }

bool CardStage::isOccupied() const
{
    // A card on its way out still counts until takeOff removes its entry.
    for (const Standing &standing : m_cards)
        if (standing.card)
            return true;
    return false;
}

void CardStage::whenClear(QObject *context, std::function<void()> bring)
{
    if (!isOccupied()) {
        bring();
        return;
    }
    m_waiting.push_back({context, std::move(bring)});
}

CardStage::Standing *CardStage::find(const View *card)
{
    for (Standing &standing : m_cards)
        if (standing.card == card)
            return &standing;
    return nullptr;
}

void CardStage::forgetGoneCards()
{
    m_cards.removeIf([](const Standing &standing) { return !standing.card; });
}

void CardStage::raise(View *card, const QRectF &entry, const QRectF &rest)
{
    forgetGoneCards();
    Window *window = Window::key();
    const bool first = !m_dim;
    if (first) {
        m_dim = new View(Screen::bounds());
        m_dim->setBackgroundColor(undimmed());
    }
    // Added again for each card, just before it, so that the dim view lies directly beneath the
    // newest one.
    window->addSubview(m_dim);
    window->addSubview(card);
    card->setFrame(entry);
    m_cards.append({card, entry});
    const QPointer<View> dim = m_dim;
    Animation::animate(this, kCardSeconds, [dim, card, rest] {
        dim->setBackgroundColor(dimmed());
        card->setFrame(rest);
    });
}

bool CardStage::lower(View *card, std::function<void()> closed)
{
    forgetGoneCards();
    Standing *standing = find(card);
    // A second call for a card already leaving returns false and drops its closed callback.
    if (!standing || standing->going)
        return false;
    standing->going = true;
    // Counted after this card is marked as going, so with two cards leaving one after the other,
    // the dim view fades with the second.
    const bool last = std::count_if(m_cards.cbegin(), m_cards.cend(), [](const Standing &s) { return !s.going; }) == 0;
    const QPointer<View> dim = m_dim;
    const QPointer<View> going = card;
    const QRectF entry = standing->entry;
    Animation::animate(
        this, kCardSeconds,
        [dim, going, entry, last] {
            if (dim && last)
                dim->setBackgroundColor(undimmed());
            going->setFrame(entry);
        },
        [this, going, closed = std::move(closed)](bool) {
            // The entry goes first, so closed already finds the stage without this card and may
            // raise another, which then keeps waiting ones back.
            takeOff(going);
            if (closed)
                closed();
            bringWaitingCard();
        });
    return true;
}

void CardStage::takeOff(View *card)
{
    m_cards.removeIf([card](const Standing &standing) { return !standing.card || standing.card == card; });
    if (card) {
        card->removeFromSuperview();
        // Deletion waits for the event loop, so the card object still exists while closed runs.
        card->deleteLater();
    }
    if (!m_dim)
        return;
    if (m_cards.isEmpty()) {
        m_dim->removeFromSuperview();
        m_dim->deleteLater();
        m_dim = nullptr;
        return;
    }
    // The dim view goes back under the card now on top.
    if (View *top = m_cards.last().card; top && top->superview())
        top->superview()->insertSubviewBelow(m_dim, top);
}

void CardStage::bringWaitingCard()
{
    // Checked again after each turn: a callback that raises a card ends the loop, one that raises
    // none lets the next have its turn.
    while (!isOccupied() && !m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        // Taken out of the queue before it runs, since the callback may itself call whenClear and
        // add to the queue.
        m_waiting.erase(m_waiting.begin());
        if (next.context)
            next.bring();
    }
}
