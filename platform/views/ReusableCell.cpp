/*
 * Keeps a content view stretched over the cell and makes the cell's accessibility label by joining
 * the texts of the labels inside it.
 */
#include "platform/views/ReusableCell.h"

#include "platform/views/AccessibleNames.h"
#include "platform/views/Label.h"

ReusableCell::ReusableCell(const QString &reuseIdentifier, QWidget *parent)
    : View({}, parent), m_reuseIdentifier(reuseIdentifier), m_content(new View({}, this))
{
}

void ReusableCell::setSelected(bool selected) { m_selected = selected; }

void ReusableCell::sizeChanged() { m_content->setFrame(bounds()); }

bool ReusableCell::onControl(const View &view) const
{
    // Starts at the view's superview and stops at the cell, so neither the view nor the cell is
    // itself tested.
    for (const View *holder = view.superview(); holder && holder != this; holder = holder->superview())
        if (AccessibleNames::isControl(*holder))
            return true;
    return false;
}

QString ReusableCell::accessibilityLabel() const
{
    QStringList texts;
    // Visibility is judged relative to the cell, so a cell that is itself hidden still reports its
    // texts.
    for (const Label *label : findChildren<Label *>())
        if (label->isVisibleTo(this) && !label->text().isEmpty() && !onControl(*label))
            texts.append(label->text());
    return texts.join(QStringLiteral(", "));
}
