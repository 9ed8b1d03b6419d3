#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"
#include "platform/views/TextStretches.h"
#include "platform/views/View.h"

// A text too long to lay out at once, in a column of one width: laid out a
// stretch at a time, down to where it is asked to show, and drawn where it
// shows. Its lines are those one layout of the whole text makes; its height,
// as a label of them is high, grows as more are laid out. Its owner sizes it.
class TextColumn : public View {
    Q_OBJECT
public:
    // `options` as a label's of the column's width; their limits are not used.
    TextColumn(const AttributedString &text, const TextLayout::Options &options, QWidget *parent = nullptr);
    ~TextColumn() override;

    const AttributedString &text() const { return m_lines.text(); }
    // Lays out stretches until their lines reach `y`, from the top of the first, or the text ends.
    void layOutTo(qreal y);
    bool isLaidOutWhole() const { return m_lines.isWhole(); }
    // The lines laid out so far, less the spacing above the first.
    qreal laidOutHeight() const;

    QAccessible::Role accessibilityRole() const override { return QAccessible::StaticText; }
    QString accessibilityLabel() const override { return text().string(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void draw(QPainter &painter) override;

private:
    TextStretches m_lines;
    QRect m_painted;  // what the paint event under way asks for
};
