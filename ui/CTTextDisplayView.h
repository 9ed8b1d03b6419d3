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
// With the style's autoHeight, drawings first fit the view's height to all
// the lines of the text, until the view is first touched.
class CTTextDisplayView : public View {
    Q_OBJECT
public:
    explicit CTTextDisplayView(const QRectF &frame = {}, QWidget *parent = nullptr);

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

    // Every rectangle of each key, one per line, as the last drawing left them.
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

private:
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
    QHash<QString, QList<QRectF>> m_keyAttributeDict;
    std::optional<QString> m_currentKey;
    QList<QRectF> m_currentKeyRectArray;
    bool m_autoHeight = false;
    bool m_needCalcHeight = false;
    bool m_redrawAsked = true;
};
