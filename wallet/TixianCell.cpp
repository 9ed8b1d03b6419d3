/*
 * Shows one withdrawal as a row of four labels. The constructor makes the labels once through
 * RecordRow; setvalueWithModel then fills them for each record the row is given, and
 * layoutSubviews places them in three equal columns, with the date above the time in the first.
 */
#include "wallet/TixianCell.h"

#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "wallet/RecordRow.h"
#include "wallet/TixianModel.h"

namespace {

const QColor withdrawalReviewColour = Color::rgb(51, 51, 51);

}  // namespace

const QString TixianCell::reuseIdentifier = QStringLiteral("tixiancell");

TixianCell::TixianCell(QWidget *parent)
    : TableViewCell(reuseIdentifier, parent),
      dateM(RecordRow::addLabel(this, 13)),
      dateH(RecordRow::addLabel(this, 12)),
      jineLab(RecordRow::addLabel(this, 15)),
      jieguo(RecordRow::addLabel(this, 15))
{
    setSelectionStyle(SelectionStyle::None);
}

void TixianCell::setvalueWithModel(const TixianModel &model)
{
    jineLab->setText(model.drawmonery());
    dateM->setText(RecordRow::dayOf(model.add_time()));
    dateH->setText(RecordRow::timeOf(model.add_time()));
    // A status outside the three shows no outcome.
    jieguo->setTextColor(withdrawalReviewColour);
    if (model.status() == QLatin1String("1")) {
        jieguo->setText(QStringLiteral("审核中"));
    } else if (model.status() == QLatin1String("2")) {
        jieguo->setText(QStringLiteral("已打款"));
        jieguo->setTextColor(Color::rgb(217, 32, 48));
    } else if (model.status() == QLatin1String("3")) {
        jieguo->setText(QStringLiteral("未通过"));
        jieguo->setTextColor(Color::rgb(144, 144, 144));
    } else {
        // A reused cell still holds the previous record's outcome, so the text has to be cleared;
        // the colour was reset above for the same reason.
        jieguo->setText(QString());
    }
}

void TixianCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    RecordRow::layout(this, dateM, dateH, {jineLab, jieguo});
}
