#pragma once
#include "platform/views/TableViewCell.h"

class ImageView;
class Label;

// A row of the my-messages screen: the title with the day at its right,
// the first line of the body below, a red unread dot before the title.
// The screen fills it.
class MessageTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit MessageTableViewCell(QWidget *parent = nullptr);

    Label *biaotiLab;
    Label *neirongLab;
    Label *timeLab;
    ImageView *imagdian;

protected:
    void layoutSubviews() override;
};
