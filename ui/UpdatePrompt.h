#pragma once
#include "platform/views/View.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Button;
class CardStage;

// An update prompt: a card with one button, which closes it and then runs
// the block with "更新"; there is no other way out. It waits until no other
// card is on screen; asked for again while it waits or shows, it only takes
// the new block.
class UpdatePrompt : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &)>;
    // Makes the card and names its button.
    using MakeCard = std::function<View *(Button *&button)>;

    UpdatePrompt(CardStage &stage, MakeCard makeCard, QObject *parent);

    void show(Block block);
    void press();

    View *card() const { return m_card; }

private:
    void comeUp();

    CardStage &m_stage;
    MakeCard m_makeCard;
    QPointer<View> m_card;
    QPointer<Button> m_button;
    bool m_waiting = false;
    Block m_block;
};
