#pragma once
#include "platform/views/View.h"

#include <QString>

// The base of table and collection cells: a view with a reuse identifier
// whose subviews go into its content view. A cell that scrolls away is
// kept for reuse: prepareForReuse runs before the data source gets it
// again. Cells say, for accessibility, the texts of the labels inside them,
// but for those on a control of their own, which are read with it.
class ReusableCell : public View {
    Q_OBJECT
public:
    explicit ReusableCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    View *contentView() const { return m_content; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    virtual void prepareForReuse() {}

    QAccessible::Role accessibilityRole() const override { return QAccessible::Cell; }
    QString accessibilityLabel() const override;

protected:
    View *subviewContainer() override { return m_content; }
    void sizeChanged() override;

private:
    bool onControl(const View &view) const;

    QString m_reuseIdentifier;
    View *m_content;
    bool m_selected = false;
};
