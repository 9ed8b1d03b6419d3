/*
 * Shows one recharge record as a table row. The constructor creates the labels and separator
 * lines, setvalueWithModel() fills in texts and colours, and layoutSubviews() places everything
 * from the current bounds. The lines get no colour here; RechLog sets it when it hands out a row.
 */
#include "wallet/RechCell.h"

#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "wallet/ChongzhiModel.h"
#include "wallet/RecordRow.h"

namespace {

const QColor progressColour = Color::rgb(51, 51, 51);

}  // namespace

const QString RechCell::reuseIdentifier = QStringLiteral("RechCell");

RechCell::RechCell(QWidget *parent)
    : TableViewCell(reuseIdentifier, parent),
      dateM(RecordRow::addLabel(this, 13)),
      dateH(RecordRow::addLabel(this, 12)),
      amountLab(RecordRow::addLabel(this, 15)),
      resouceLab(RecordRow::addLabel(this, 15)),
      oneV(new View),
      Tv(new View),
      Sv(new View)
{
    setSelectionStyle(SelectionStyle::None);
    for (View *line : {oneV, Tv, Sv})
        addSubview(line);
}

void RechCell::setvalueWithModel(const ChongzhiModel &model)
{
    amountLab->setText(QStringLiteral("%1 元").arg(model.amount()));
    dateM->setText(RecordRow::dayOf(model.add_time()));
    dateH->setText(RecordRow::timeOf(model.add_time()));
    // Each branch sets both text and colour, because a reused cell still carries those of its
    // former row. An empty or unknown status falls to the last branch.
    if (model.status() == QLatin1String("1")) {
        resouceLab->setText(QStringLiteral("成功"));
        resouceLab->setTextColor(Color::rgb(217, 32, 48));
    } else if (model.status() == QLatin1String("-1")) {
        resouceLab->setText(QStringLiteral("失败"));
        resouceLab->setTextColor(Color::rgb(0, 128, 0));
    } else {
        resouceLab->setText(QStringLiteral("充值中"));
        resouceLab->setTextColor(progressColour);
    }
}

void RechCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The labels must be placed first, since the upright lines below take their x from them.
    RecordRow::layout(this, dateM, dateH, {amountLab, resouceLab});
    const QRectF bounds = this->bounds();
    oneV->setFrame(QRectF(0, bounds.height() - 1, bounds.width(), 1));
    // Lines stay 8 points clear of the top and bottom: 44 high in a row of 60.
    Tv->setFrame(QRectF(amountLab->frame().left(), 8, 1, bounds.height() - 16));
    Sv->setFrame(QRectF(resouceLab->frame().left(), 8, 1, bounds.height() - 16));
}
