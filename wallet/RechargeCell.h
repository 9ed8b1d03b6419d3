#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class ImageView;
class Label;

// A channel row of the recharge hub: the kind's icon, the channel name and,
// in the online section, the mark of the chosen channel.
class RechargeCell : public TableViewCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "RechargeCell"

    explicit RechargeCell(QWidget *parent = nullptr);

    ImageView *image = nullptr;
    Label *zhifuLab = nullptr;
    // The name's distance from the right edge.
    qreal rightDis = 10;
    // Selected on the chosen online channel; hidden on offline rows.
    Button *imgB = nullptr;

protected:
    void layoutSubviews() override;
};
