#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class ImageView;
class Label;

// A row of the agent back office: a large button over the row with the
// row's icon and title on it.
class DeleBackCell : public TableViewCell {
    Q_OBJECT
public:
    explicit DeleBackCell(QWidget *parent = nullptr);

    ImageView *imag;
    Label *lab;
    ImageView *backImag;
    Button *backBut;
    // How far from the left edge the icon sits.
    qreal leftline = 0;

protected:
    void layoutSubviews() override;
};
