#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class Label;

// One row of the room list: two room buttons side by side, found by tag:
// button 1000 + i, its people label 2000 + i and its name label 3000 + i
// (i = 0 left, 1 right). houseBtn, housePeople and houseName are the right-hand set.
class HouseListCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int buttonTag = 1000;
    static constexpr int peopleTag = 2000;
    static constexpr int nameTag = 3000;
    static const QString &identifier();  // "CELL"
    // (screen width - 16) / 2 x 51 / 38: as high as a button.
    static qreal rowHeight();

    explicit HouseListCell(QWidget *parent = nullptr);

    Button *button(int side);
    Label *peopleLabel(int side);
    Label *nameLabel(int side);

    Button *houseBtn = nullptr;
    Label *housePeople = nullptr;
    Label *houseName = nullptr;
};
