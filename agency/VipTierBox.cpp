/*
 * Builds the views of a tier table in one call and hands back pointers to them. The caller still
 * has to set the table's data source and to hide or reword the hint once the tiers are known.
 */
#include "agency/VipTierBox.h"

#include "agency/VipECell.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"

namespace {

constexpr qreal tierRowHeight = 26;

}  // namespace

VipTierBox VipTierBox::make(View *parent, const QRectF &frame, const QString &reuseIdentifier)
{
    VipTierBox made;
    made.box = new View(frame);
    made.box->setBackgroundColor(Color::white());
    made.box->setBorderWidth(0.5);
    made.box->setBorderColor(Color::rgb(220, 220, 220));
    parent->addSubview(made.box);
    const QString headings[] = {QStringLiteral("等级"), QStringLiteral("金额"), QStringLiteral("比例")};
    // Thirds of the same width that the table gets, so the headings stand over the three columns
    // VipECell lays out.
    const qreal column = frame.width() / 3;
    for (int index = 0; index < 3; ++index) {
        auto *head = new View(QRectF(index * column, 0, column, tierRowHeight));
        head->setBackgroundColor(Color::rgb(59, 133, 255));
        auto *title = new Label(head->bounds());
        title->setFont(Font::system(12));
        title->setTextColor(Color::white());
        title->setTextAlignment(Qt::AlignHCenter);
        title->setText(headings[index]);
        head->addSubview(title);
        made.box->addSubview(head);
        made.heads[index] = head;
    }
    made.table = new TableView(QRectF(0, tierRowHeight, frame.width(), frame.height() - tierRowHeight));
    made.table->setBackgroundColor(Color::clear());
    made.table->setShowsVerticalScrollIndicator(false);
    made.table->setRowHeight(tierRowHeight);
    made.table->setSeparatorStyle(TableView::SeparatorStyle::None);
    made.table->setTableFooterView(new View);
    made.table->setAllowsSelection(false);
    // The identifier is captured by value because the factory can run after this call has
    // returned, when the reference parameter may be gone.
    made.table->registerCell(reuseIdentifier, [reuseIdentifier] { return new VipECell(reuseIdentifier); });
    made.box->addSubview(made.table);
    // The hint's frame is in the parent's coordinates, unlike the heads and the table, hence the
    // added left and top. It starts 20 below the heading row, and being added after the box it is
    // drawn over it.
    made.hint = new Label(QRectF(frame.left(), frame.top() + tierRowHeight + 20, frame.width(), 20));
    made.hint->setFont(Font::system(12));
    made.hint->setTextColor(Color::rgb(137, 137, 137));
    made.hint->setTextAlignment(Qt::AlignHCenter);
    made.hint->setText(QStringLiteral("获取中..."));
    parent->addSubview(made.hint);
    return made;
}
