/*
 * Shows one product from a bundled property list in four labels. The constructor makes the labels,
 * reads the list and then calls setUIWidth, which both fills and places them; calling it again
 * with another size or item reuses the same labels and the list already read.
 */
#include "ui/CommodityInfoView.h"

#include "platform/core/PropertyList.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

#include <QCoreApplication>

namespace {

const QString kListPath = QStringLiteral(":/data/commodityInfo.plist");
// The item whose right-hand column starts further left.
constexpr int kWideRightColumnItem = 3;

// The list's own text is the translation key, and Qt returns it unchanged when no translation is
// found.
QString localized(const QString &text) { return QCoreApplication::translate("CommodityInfoView", text.toUtf8()); }

Label *makeLabel(View *parent, qreal fontSize, Qt::Alignment alignment)
{
    auto *label = new Label;
    label->setFont(Font::system(fontSize));
    label->setTextAlignment(alignment);
    parent->addSubview(label);
    return label;
}

}  // namespace

CommodityInfoView::CommodityInfoView(const QRectF &frame, int tag)
    : View(frame),
      m_name(makeLabel(this, 13, Qt::AlignLeft)),
      m_money(makeLabel(this, 12, Qt::AlignRight)),
      m_novemberSales(makeLabel(this, 8, Qt::AlignLeft)),
      m_originalPrice(makeLabel(this, 8, Qt::AlignRight)),
      m_comDataSource(PropertyList::read(kListPath).toList())
{
    m_name->setNumberOfLines(2);
    m_money->setTextColor(Qt::red);
    // font() gives a copy, so the strike-out takes effect only once the font is set back.
    QFont struck = m_originalPrice->font();
    struck.setStrikeOut(true);
    m_originalPrice->setFont(struck);
    setUIWidth(frame.width(), frame.height(), tag);
}

void CommodityInfoView::setUIWidth(qreal width, qreal height, int tagNum)
{
    // An index outside the list gives an empty map, whose missing values read as empty strings, so
    // old text is cleared too.
    const QVariantMap item = tagNum >= 0 && tagNum < m_comDataSource.size() ? m_comDataSource.at(tagNum).toMap()
                                                                              : QVariantMap();
    m_name->setText(localized(item.value(QStringLiteral("name")).toString()));
    m_money->setText(item.value(QStringLiteral("money")).toString());
    m_novemberSales->setText(localized(item.value(QStringLiteral("novemberSales")).toString()));
    m_originalPrice->setText(item.value(QStringLiteral("originalPrice")).toString());

    const qreal left = width * 0.05;
    const qreal right = width * 0.95;
    // Both columns share this edge, so moving it left narrows the name and widens the price. At
    // width 200 it lies at 124, giving the name 114 and the price 66; for item 3 it lies at 110,
    // giving 100 and 80.
    const qreal column = width * (tagNum == kWideRightColumnItem ? 0.55 : 0.62);
    m_name->setFrame(QRectF(left, height * 0.04, column - left, height * 0.5));
    m_money->setFrame(QRectF(column, height * 0.04, right - column, height * 0.3));
    m_novemberSales->setFrame(QRectF(left, height * 0.6, column - left, height * 0.3));
    m_originalPrice->setFrame(QRectF(column, height * 0.6, right - column, height * 0.3));
}
