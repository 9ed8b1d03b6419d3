#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class ImageView;
class Label;

// A row of the member page: the whole row is one button holding the row's
// icon, its text, the balance label (shown on the first row only) and an arrow.
class MineCell : public TableViewCell {
    Q_OBJECT
public:
    explicit MineCell(QWidget *parent = nullptr);

    static const QString reuseIdentifier;  // "CELL"

    Button *backBtn = nullptr;
    ImageView *logoImg = nullptr;
    Label *titleLab = nullptr;
    Label *contentLab = nullptr;
};
