#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/View.h"
#include "ui/CTTextStyleModel.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class CTTextDisplayView;

// Told which key of a rich text was tapped.
class CTTextDisplayViewDelegate {
public:
    virtual ~CTTextDisplayViewDelegate() = default;
    // `obj` holds "key", the kind ("#", "$", "@", "E", "P", "T" or "U"), and
    // "value", the key's value.
    virtual void ct_textDisplayView(CTTextDisplayView *view, const QMap<QString, QString> &obj)
    {
        Q_UNUSED(view);
        Q_UNUSED(obj);
    }
};

// One marked-up rich text, laid out line by line at a fixed pitch (the
// style font's line height plus the line space), with its emoji and tag
// icons drawn in the places the markup kept for them. A finger on a key
// puts a background behind every line of it; lifting it there tells the
// delegate the key's kind and value. Every rectangle of a key answers a
// touch, so a link that wraps is touched on any of its lines.
//
// The markup is read once per text and style, and its lines are laid out in
// the view's width as far as measuring or drawing has asked, once per text
// and width: a drawing lays out down to the bottom of what it paints.
//
// With the style's autoHeight, drawings first fit the view's height to all
// the lines of the text, until the view is first touched.
class CTTextDisplayView : public View {
    Q_OBJECT
public:
    explicit CTTextDisplayView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~CTTextDisplayView() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    const std::shared_ptr<CTTextStyleModel> &styleModel() const { return m_styleModel; }
    // Does not redraw; the next drawing uses the new style.
    void setStyleModel(std::shared_ptr<CTTextStyleModel> styleModel);
    // Not owned; the delegate outlives the view.
    CTTextDisplayViewDelegate *delegate = nullptr;

    // The text with the style's font, colour, kerning and line space.
    static AttributedString createAttributedStringWithText(const QString &text, const CTTextStyleModel &styleModel);
    // The height the text needs in `rectSize`: numberOfLines lines when it
    // is 0 or more, else every line, each one pitch, plus one line space.
    static double getRowHeightWithText(const QString &text, const QSizeF &rectSize,
                                       const std::shared_ptr<CTTextStyleModel> &styleModel);
    // That height of the view's text in its width and `maximumHeight`, laying out only the lines
    // within it; drawings go on from them.
    double rowHeightWithin(qreal maximumHeight);
    // The lines laid out so far reach the text's end.
    bool isLaidOutWhole() const;

    // Every rectangle of each key, one per line, of the lines laid out so far.
    const QHash<QString, QList<QRectF>> &keyAttributeDict() const { return m_keyAttributeDict; }
    // The key the finger is on and the rectangles that the next drawing highlights.
    std::optional<QString> currentKey() const { return m_currentKey; }
    const QList<QRectF> &currentKeyRectArray() const { return m_currentKeyRectArray; }

    // Read as the text it shows, its markup left out.
    QAccessible::Role accessibilityRole() const override { return QAccessible::StaticText; }
    QString accessibilityLabel() const override;

protected:
    void draw(QPainter &painter) override;
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;
    void touchCancelled(const Touch &touch) override;
    void sizeChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Lines;
    // The text as shown, read from its markup once per text and style.
    const AttributedString &shownText() const;
    // Its lines in the view's width, laid out until their bands reach `y` or the text ends;
    // laid out anew after a change of text, style or width.
    Lines &linesTo(qreal y);
    // Drops what was read and laid out of the text.
    void forgetLines();
    // Records the keys and pictures of the stretches laid out since the last call.
    void collectPlaces(Lines &lines);
    // The keys with a rectangle under `point`, in the view's coordinates.
    QList<QString> keysAt(const QPointF &point) const;
    // Asks for a drawing of the view's own; only these may resize it. Qt
    // repaints for other reasons too (a parent that moves), and those
    // repaints just draw.
    void redraw();
    // Records the rectangle of one run of `key` (several runs of one line join).
    void addKeyRect(const QString &key, QRectF rect, const QRectF &iconRect);
    // After a short pause, the view's height fits `lineCount` lines.
    void fitHeightToLines(qsizetype lineCount);

    QString m_text;
    std::shared_ptr<CTTextStyleModel> m_styleModel;
    mutable std::optional<AttributedString> m_shownText;
    std::unique_ptr<Lines> m_lines;
    QRect m_painted;  // what the paint event under way asks for
    QHash<QString, QList<QRectF>> m_keyAttributeDict;
    std::optional<QString> m_currentKey;
    QList<QRectF> m_currentKeyRectArray;
    bool m_autoHeight = false;
    bool m_needCalcHeight = false;
    bool m_redrawAsked = true;
};
