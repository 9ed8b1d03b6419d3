#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"

#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

// A text laid out a stretch at a time, as far down as it is asked to reach. Its lines are those
// one layout of the whole text in the same options makes, in the same places: the origin is the
// top of the first line's band.
class TextStretches {
public:
    struct Stretch {
        // Of its first line's band.
        qreal top = 0;
        // The index of its first line among all.
        qsizetype firstLine = 0;
        TextLayout layout;
    };

    // The options' limits are not used.
    TextStretches(const AttributedString &text, const TextLayout::Options &options);

    const AttributedString &text() const { return m_text; }
    const TextLayout::Options &options() const { return m_options; }
    // Lays out stretches until their bands reach `y` or the text ends.
    void layOutTo(qreal y);
    bool isWhole() const { return m_whole; }
    const std::vector<Stretch> &stretches() const { return m_stretches; }
    qsizetype lineCount() const;
    // The bottom of the last band laid out.
    qreal bottom() const;
    // Above the first line; 0 before anything is laid out.
    qreal lineSpacing() const;
    // The lines laid out whose bands end by `y`.
    qsizetype linesWithin(qreal y) const;
    // Some of its bands lie between `top` and `bottom`, with the origin at 0.
    static bool meets(const Stretch &stretch, qreal top, qreal bottom);

    // Draws the first `lineCount` lines (all when negative) of the stretches that meet `shown`,
    // with the origin at `origin`; `shown` is where the painter draws.
    void draw(QPainter &painter, const QPointF &origin, const QRectF &shown, qsizetype lineCount = -1) const;

private:
    AttributedString m_text;
    TextLayout::Options m_options;
    std::vector<Stretch> m_stretches;
    bool m_whole = false;
};
