#pragma once
#include "platform/views/ReusableCell.h"

class ImageView;
class Label;

// A table row. textLabel and imageView are made on first use, laid out
// as a picture at the left and the text beside it. With the Default
// selection style a selected cell shows a light grey background.
class TableViewCell : public ReusableCell {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    Label *textLabel();
    ImageView *imageView();
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    void setSelected(bool selected) override;

protected:
    void layoutSubviews() override;
    void draw(QPainter &painter) override;

private:
    friend class TableView;
    template <typename T>
    T *madeOnce(T *&slot);
    // The line under the row; an invalid colour removes it.
    void showSeparator(const QColor &color);

    Label *m_textLabel = nullptr;
    View *m_separator = nullptr;
    ImageView *m_imageView = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
};
