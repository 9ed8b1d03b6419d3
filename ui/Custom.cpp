/*
 * Builds a fixed-size card from top to bottom: heading, divider, four caption and value rows, then
 * two picture buttons. The value labels start without text and the buttons without actions;
 * whoever shows the card reaches them through the public pointers.
 */
#include "ui/Custom.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "ui/PopupParts.h"

namespace {

constexpr qreal kFollowRowTop = 62;
constexpr qreal kFollowRowHeight = 34;

// A caption on the left of a row and the label of its value beside it.
Label *addFollowRow(View *card, int row, const QString &caption)
{
    // Rows follow each other without a gap: row 3 starts at 62 + 3 * 34 = 164 and ends at 198, 12
    // above the buttons. A fifth row would run into them.
    const qreal top = kFollowRowTop + row * kFollowRowHeight;
    Label *name = PopupParts::textLabel(QRectF(24, top, 80, kFollowRowHeight), 15, Color::rgb(153, 153, 153));
    name->setNumberOfLines(1);
    name->setText(caption);
    card->addSubview(name);
    Label *value = PopupParts::textLabel(QRectF(104, top, 152, kFollowRowHeight), 15, PopupParts::textGrey());
    value->setNumberOfLines(1);
    // A long value stays on its one line by shrinking, from 15 points down to 9 at the least.
    value->setAdjustsFontSizeToFitWidth(true);
    value->setMinimumScaleFactor(0.6);
    card->addSubview(value);
    return value;
}

}  // namespace

Custom::Custom() : View(QRectF(0, 0, 280, 280))
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);

    addSubview(PopupParts::headingLabel(QRectF(0, 0, 280, 44), QStringLiteral("跟投确认")));
    // The divider ends at 43.2 + 0.8 = 44, flush with the foot of the heading.
    auto *divider = new View(QRectF(0, 43.2, 280, 0.8));
    divider->setBackgroundColor(Color::rgb(238, 238, 238));
    addSubview(divider);

    username = addFollowRow(this, 0, QStringLiteral("玩家"));
    qishu = addFollowRow(this, 1, QStringLiteral("期号"));
    leibie = addFollowRow(this, 2, QStringLiteral("类别"));
    jine = addFollowRow(this, 3, QStringLiteral("金额"));

    // The two 100-wide buttons leave 30 at either side of the card and 20 between them.
    quxiaoButton = PopupParts::pictureButton(
        QRectF(30, 210, 100, 60), {QStringLiteral("img_tc_quxiao_duan"), QStringLiteral("img_tc_quxiao_duan_an")});
    addSubview(quxiaoButton);
    quedingButton = PopupParts::pictureButton(
        QRectF(150, 210, 100, 60), {QStringLiteral("img_tc_queding_duan"), QStringLiteral("img_tc_queding_duan_an")});
    addSubview(quedingButton);
}
