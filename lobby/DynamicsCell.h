#pragma once
#include "platform/views/TableViewCell.h"

class ImageView;
class Label;

// A row of the notices tab, for a notice or a personal message alike: an
// icon, the title, the day at the right and a red unread dot on the icon.
// The screen fills it.
class DynamicsCell : public TableViewCell {
    Q_OBJECT
public:
    explicit DynamicsCell(QWidget *parent = nullptr);

    ImageView *iconImage;
    ImageView *pointIma;
    Label *messageLabel;
    Label *timeLabel;

protected:
    void layoutSubviews() override;
};
