#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"
#include "platform/views/View.h"

#include <QString>

#include <memory>
#include <optional>


// Text on the screen, centred vertically in the label's bounds. The font and
// text colour (setFont, the system font of 17 points at first;
// setTextColor) are those of every character that the attributed text
// gives none of its own. numberOfLines 0 means as many as the bounds hold.
// Like any label it takes no touches unless user interaction is switched on.
//
// With adjustsFontSizeToFitWidth and a minimumScaleFactor between 0 and 1,
// a text too long for the bounds is drawn smaller, down to that share of
// its size; what still does not fit is cut as the line break mode says.
//
// A slant angle leans the drawn glyphs to the right by that many degrees
// (a shear of its tangent about the first line's baseline), as a font
// matrix with a skew would; layout and measuring are those of the upright text.
class Label : public View {
    Q_OBJECT
public:
    enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit Label(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~Label() override;

    QString text() const { return m_attributedText.string(); }
    // A plain text: its characters carry no attributes of their own.
    void setText(const QString &text);
    const AttributedString &attributedText() const { return m_attributedText; }
    void setAttributedText(const AttributedString &text);
    // `text` with a layout of it that the caller already made: the label draws that one, not
    // a layout of its own, while its bounds hold it whole and its own options would break
    // the lines where that one does.
    void setAttributedText(const AttributedString &text, std::shared_ptr<const TextLayout> laidOut);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreak lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreak mode);
    // Extra points between lines, unless the text's first character sets its own.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    qreal minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(qreal factor);
    // The share of its font size that the text is drawn at in the bounds now.
    qreal actualScaleFactor() const;
    // Degrees the glyphs lean to the right; 0 draws them upright.
    qreal slantAngle() const { return m_slantAngle; }
    void setSlantAngle(qreal degrees);

    // What the label lays its text out with in `width`, its fonts at `scale`.
    TextLayout::Options layoutOptions(qreal width, qreal scale = 1) const;

    QSizeF sizeThatFits(const QSizeF &size) const override;
    QAccessible::Role accessibilityRole() const override { return QAccessible::StaticText; }
    QString accessibilityLabel() const override { return text(); }

signals:
    // The text or its attributes changed.
    void textChanged();

protected:
    void draw(QPainter &painter) override;
    void changeEvent(QEvent *event) override;

private:
    // The text as shown in `width` and `maxHeight`, its fonts at `scale`:
    // the lines that fit, the last one cut short when the mode truncates.
    TextLayout shownLayout(qreal width, qreal maxHeight, qreal scale) const;
    bool fits(const QSizeF &area, qreal scale) const;
    bool showsLaidOut(const QSizeF &area) const;
    void forgetLayouts();
    void changed();

    // What the bounds show, kept until the bounds' size or anything the layout reads changes.
    struct Shown {
        QSizeF area;
        qreal scale = 1;
        std::shared_ptr<const TextLayout> layout;
    };
    const Shown &shown() const;
    // The last size that fits, with the width it was asked for.
    struct Fitted {
        qreal width = 0;
        QSizeF size;
    };

    AttributedString m_attributedText;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_numberOfLines = 1;
    LineBreak m_lineBreak = LineBreak::TruncateTail;
    qreal m_lineSpacing = 0;
    bool m_adjustsFontSize = false;
    qreal m_minimumScaleFactor = 0;
    qreal m_slantAngle = 0;
    std::shared_ptr<const TextLayout> m_laidOut;
    mutable std::optional<Shown> m_shown;
    mutable std::optional<Fitted> m_fitted;
};
