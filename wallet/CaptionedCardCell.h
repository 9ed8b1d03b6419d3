#pragma once
#include "platform/views/TableViewCell.h"

#include <QList>

class ImageView;
class Label;

// A row drawn as a white card with lines of a caption and its value; the
// offline screens' cells are made of it. The value labels are the cells'
// outlets, filled by their screens.
class CaptionedCardCell : public TableViewCell {
    Q_OBJECT
protected:
    explicit CaptionedCardCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Adds a line below the ones before: the caption and the label of its value.
    Label *addLine(const QString &caption);
    // A label of its own, not under a caption (a heading of the card).
    Label *addHeading();
    // Draws the card as the named picture, stretched by its middle beyond
    // `capInset` points from each edge, in place of the white box.
    ImageView *setCardImage(const QString &imageName, qreal capInset);

    void layoutSubviews() override;

private:
    View *m_card;
    QList<Label *> m_captions;
    QList<Label *> m_values;
    Label *m_heading = nullptr;
    ImageView *m_cardImage = nullptr;
};
