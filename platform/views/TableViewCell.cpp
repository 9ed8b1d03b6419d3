/*
 * Lays out a row from parts that are created when first asked for, so a plain cell carries no
 * unused label or picture. Making a part or showing the separator requests a layout, and
 * layoutSubviews then places whatever exists.
 */
#include "platform/views/TableViewCell.h"

#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include <QPainter>

namespace {
constexpr qreal kMargin = 15;
constexpr qreal kSeparatorHeight = 1;
}

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent) : ReusableCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
}

template <typename T>
T *TableViewCell::madeOnce(T *&slot)
{
    if (!slot) {
        slot = new T;
        contentView()->addSubview(slot);
        setNeedsLayout();
    }
    return slot;
}

Label *TableViewCell::textLabel() { return madeOnce(m_textLabel); }

ImageView *TableViewCell::imageView() { return madeOnce(m_imageView); }

void TableViewCell::setSelected(bool selected)
{
    ReusableCell::setSelected(selected);
    update();
}

void TableViewCell::showSeparator(const QColor &color)
{
    if (!color.isValid()) {
        if (m_separator)
            m_separator->setHidden(true);
        return;
    }
    // A child of the cell itself, not of contentView, so raise() puts it above the content.
    if (!m_separator)
        m_separator = new View({}, this);
    m_separator->setBackgroundColor(color);
    m_separator->setHidden(false);
    m_separator->raise();
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    const QSizeF size = bounds().size();
    if (m_separator)
        m_separator->setFrame(
            QRectF(kMargin, size.height() - kSeparatorHeight, qMax<qreal>(0, size.width() - kMargin), kSeparatorHeight));
    qreal x = kMargin;
    if (m_imageView && !m_imageView->image().isNull()) {
        // In a cell 44 high a 30 by 30 picture goes to x = 15, y = 7, and the text starts at 60.
        // Without a picture the text starts at 15.
        const QSizeF picture = m_imageView->sizeThatFits({}).boundedTo(size);
        m_imageView->setFrame(QRectF(QPointF(x, (size.height() - picture.height()) / 2), picture));
        x += picture.width() + kMargin;
    }
    if (m_textLabel)
        m_textLabel->setFrame(QRectF(x, 0, qMax<qreal>(0, size.width() - x - kMargin), size.height()));
}

void TableViewCell::draw(QPainter &painter)
{
    // Drawn on selection because setSelected calls update().
    if (isSelected() && m_selectionStyle == SelectionStyle::Default)
        painter.fillRect(bounds(), Color::rgb(217, 217, 217));
}
