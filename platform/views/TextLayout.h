#pragma once
#include "platform/views/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <limits>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

// An attributed string broken into lines of one width, in points, with the
// origin at the top-left corner of the first line.
//
// Each line takes a band of one line pitch; its glyphs sit at the bottom of
// the band (the baseline one descent above the band's bottom), so the line
// spacing stands above each line. The pitch is fixed when the options give
// one (with the base font's descent); otherwise it is the line's tallest
// font plus the line spacing.
//
// A run is a stretch of one line whose characters share their attributes.
// Inline objects keep their width in the line and are drawn from their
// image; kerning adds its points after each character.
class TextLayout {
public:
    static constexpr qreal kUnlimited = std::numeric_limits<qreal>::max() / 4;

    enum class Wrap { Characters, Words, None };

    struct Options {
        // For characters without a font or colour of their own.
        QFont font{};
        QColor color = Qt::black;
        qreal width = kUnlimited;
        Wrap wrap = Wrap::Characters;
        // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight, within `width`.
        Qt::Alignment alignment = Qt::AlignLeft;
        // Extra points above each line, unless the text's first character sets its own.
        qreal lineSpacing = 0;
        // The height of every line's band; 0 lets each line take its own.
        qreal linePitch = 0;
        // Lines laid out at most; 0 lays out the whole text.
        int maximumLines = 0;
        // Lines laid out while their bands, less the spacing above the first, fit in this
        // height; the first line always.
        qreal maximumHeight = kUnlimited;
        // Every font is drawn at this share of its size.
        qreal fontScale = 1;
        // Where the first line starts: 0, or the start of a line that a layout of the same text
        // in the same options made. The lines from there are those that layout made.
        qsizetype startAt = 0;
        // Lines laid out until they hold this many characters from `startAt`; 0 lays out to the
        // text's end. Qt is given about as many.
        qsizetype maximumLength = 0;

        bool operator==(const Options &) const = default;
    };

    struct Line {
        TextRange range;
        // Its band: the top and pitch of the line, across the width of its glyphs.
        QRectF band;
        qreal baseline = 0;
    };

    struct Run {
        TextRange range;
        qsizetype line = 0;
        // Across its characters; as high as its line's band.
        QRectF rect;
        qreal baseline = 0;
        // Those of its characters in text().
        const TextAttributes *attributes = nullptr;
    };

    TextLayout(const AttributedString &text, const Options &options);
    // Lines laid out by every layout of the process so far.
    static quint64 linesLaidOut();
    // Characters that every layout of the process so far has given Qt to lay out.
    static quint64 charactersLaidOut();
    // Runs that every layout of the process so far has collected.
    static quint64 runsCollected();
    ~TextLayout();
    TextLayout(TextLayout &&) noexcept;
    TextLayout &operator=(TextLayout &&) noexcept;

    const AttributedString &text() const { return m_text; }
    // Those the layout was made with.
    const Options &options() const { return m_options; }
    const QList<Line> &lines() const { return m_lines; }
    // Collected on the first call.
    const QList<Run> &runs() const;
    // The text went on beyond the last line laid out.
    bool isTruncated() const { return m_truncated; }
    qreal lineSpacing() const { return m_lineSpacing; }
    // The bands of all lines.
    qreal height() const;
    // The widest line's glyphs.
    qreal usedWidth() const;

    // Where the character at `index` starts on its line, or where the text
    // ends; 0 outside the lines laid out.
    qreal xOf(qsizetype index) const;
    // One rectangle per line over the characters of `range` there.
    QList<QRectF> rectsOf(TextRange range) const;
    // The run under `point`, or nullptr.
    const Run *runAt(const QPointF &point) const;

    // Draws the first `lineCount` lines (all when negative), then the
    // images of their inline objects, with the layout's origin at `origin`.
    void draw(QPainter &painter, const QPointF &origin, qsizetype lineCount = -1) const;

private:
    // A stretch of the text from a line's start, laid out by Qt on its own.
    struct Piece {
        std::unique_ptr<QTextLayout> layout;
        qsizetype from = 0;
        // The first of the layout's lines among all.
        qsizetype firstLine = 0;

        // Qt's line for the layout's line `index`.
        QTextLine line(qsizetype index) const;
        // The piece's position of the text's `index`.
        int at(qsizetype index) const { return int(index - from); }
    };

    void layOut(const Options &options);
    void collectRuns() const;
    const Piece &pieceOf(qsizetype line) const;

    AttributedString m_text;
    Options m_options;
    std::vector<Piece> m_pieces;
    QList<Line> m_lines;
    mutable QList<Run> m_runs;
    mutable bool m_runsCollected = false;
    qreal m_lineSpacing = 0;
    bool m_truncated = false;
};
