#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QString>

// Text on the screen, centred vertically in the label's bounds. The font is
// the widget's font (setFont; the system font of 17 points at first).
// numberOfLines 0 means as many as the bounds hold. Like any label it takes
// no touches unless user interaction is switched on.
class Label : public View {
    Q_OBJECT
public:
    enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
    // A colour for `length` characters from `start`.
    struct ColorRange {
        int start = 0;
        int length = 0;
        QColor color;
    };

    explicit Label(const QRectF &frame = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreak lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreak mode);
    QList<ColorRange> colorRanges() const { return m_colorRanges; }
    void setColorRanges(const QList<ColorRange> &ranges);
    // Extra points between lines.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);

    QSizeF sizeThatFits(const QSizeF &size) const override;
    QAccessible::Role accessibilityRole() const override { return QAccessible::StaticText; }
    QString accessibilityLabel() const override { return m_text; }

protected:
    void draw(QPainter &painter) override;
    void changeEvent(QEvent *event) override;

private:
    struct Line {
        QString text;
        int start = 0;  // in m_text; -1 when the line was shortened
        qreal width = 0;
    };
    QList<Line> lines(qreal width, qreal maxHeight) const;
    void changed();

    QString m_text;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_numberOfLines = 1;
    LineBreak m_lineBreak = LineBreak::TruncateTail;
    QList<ColorRange> m_colorRanges;
    qreal m_lineSpacing = 0;
};
