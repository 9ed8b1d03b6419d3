#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class ImageView;
class Label;
struct JinYanModel;

// One row of the muted-members list, 60 points high: the avatar, the
// nickname, the account name and the release button at the right.
class JinYanCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 60;
    static const QString &identifier();  // "CELL"

    explicit JinYanCell(QWidget *parent = nullptr);

    void setModel(const JinYanModel &model);

    ImageView *faceImgeView = nullptr;
    Label *nameLab = nullptr;
    Label *userLab = nullptr;
    Button *jieChuBtn = nullptr;

protected:
    void layoutSubviews() override;
};
