#pragma once
#include "ui/Dropped.h"

#include <QObject>
#include <QPointer>
#include <functional>

class CardStage;
class CTTextDisplayViewDelegate;

// The dropped-sign-in notice: shown at once over any card, once however
// often it is asked for. Its button closes it, then signs out (which
// rebuilds the root and closes the chat).
class DroppedNoticePopup : public QObject {
    Q_OBJECT
public:
    // `links` is told of the keys touched in the notice's text;
    // `beforeClose` runs when the button is pressed.
    DroppedNoticePopup(CardStage &stage, CTTextDisplayViewDelegate *links, std::function<void()> beforeClose,
                       QObject *parent);

    void show();
    void acknowledge();

    Dropped *card() const { return m_card; }

private:
    // The message in the rich-text view, laid over its label.
    void layRichTextOverTishi1();

    CardStage &m_stage;
    CTTextDisplayViewDelegate *m_links;
    std::function<void()> m_beforeClose;
    QPointer<Dropped> m_card;
};
