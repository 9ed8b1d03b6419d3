#pragma once
#include "platform/views/View.h"

#include <QVariantList>

class Label;

// One product of the app's list "commodityInfo.plist": its name, price,
// November sales and struck-through original price, laid out in fractions
// of the view's size.
class CommodityInfoView : public View {
    Q_OBJECT
public:
    // Reads the list and shows the item at `tag` (from 0).
    CommodityInfoView(const QRectF &frame, int tag);

    // Lays the four labels out for `width` x `height` and fills them from
    // item `tagNum`; an item the list does not have leaves them empty.
    void setUIWidth(qreal width, qreal height, int tagNum);

    Label *name() const { return m_name; }
    Label *money() const { return m_money; }
    Label *novemberSales() const { return m_novemberSales; }
    Label *originalPrice() const { return m_originalPrice; }
    // The items, one map each.
    const QVariantList &comDataSource() const { return m_comDataSource; }

private:
    Label *m_name;
    Label *m_money;
    Label *m_novemberSales;
    Label *m_originalPrice;
    QVariantList m_comDataSource;
};
