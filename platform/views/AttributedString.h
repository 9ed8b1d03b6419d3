#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A stretch of UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const TextRange &) const = default;
};

// The part two ranges share. Ranges that only touch give the empty range
// where they meet; ranges apart give {0, 0}.
TextRange intersection(const TextRange &a, const TextRange &b);

// Room that a line keeps for an object drawn in place of one character:
// above the baseline, below it (a negative descent ends above it) and across.
// A text layout draws the image, when there is one, into that room; the
// character itself is not drawn.
struct InlineObject {
    qreal ascent = 0;
    qreal descent = 0;
    qreal width = 0;
    QImage image{};

    bool operator==(const InlineObject &) const = default;
};

enum class TextAttribute { Font, ForegroundColor, Underline, Kerning, LineSpacing, Key, InlineObject };

// What characters carry. An attribute left empty is not set.
struct TextAttributes {
    std::optional<QFont> font{};
    std::optional<QColor> foregroundColor{};
    std::optional<bool> underline{};  // a single line
    // Extra points after each character.
    std::optional<qreal> kerning{};
    // Extra points between the lines of the paragraph.
    std::optional<qreal> lineSpacing{};
    // Names what a touch on the characters reports.
    std::optional<QString> key{};
    std::optional<InlineObject> inlineObject{};

    // Takes every attribute that `other` sets.
    void merge(const TextAttributes &other);
    bool has(TextAttribute attribute) const;
    bool sameValue(TextAttribute attribute, const TextAttributes &other) const;
    bool operator==(const TextAttributes &) const = default;
};

// Attributes that runs hold: copies share one value until one of them is changed, so that
// runs of the same attributes (a picture that recurs, a text's one font) cost one value.
class SharedTextAttributes {
public:
    SharedTextAttributes(const TextAttributes &attributes = {});

    const TextAttributes &operator*() const { return *m_value; }
    const TextAttributes *operator->() const { return m_value.get(); }
    operator const TextAttributes &() const { return *m_value; }
    // The value for a change of this copy alone.
    TextAttributes &edit();

    bool operator==(const SharedTextAttributes &other) const
    {
        return m_value == other.m_value || *m_value == *other.m_value;
    }

private:
    std::shared_ptr<TextAttributes> m_value;
};

// A text with attributes over ranges of it. Every character belongs to
// exactly one run of equal attributes; neighbouring runs differ. Ranges
// reaching outside the text are cut to it.
class AttributedString {
public:
    struct Run {
        TextRange range;
        SharedTextAttributes attributes;

        bool operator==(const Run &) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const TextAttributes &attributes = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }

    // Puts `text` in place of the characters of `range`; what follows moves
    // with it. The attributes of the replaced characters go; the new text
    // takes those of the first replaced character (for an empty range those
    // of the character before, or after when there is none before).
    void replaceCharacters(TextRange range, const QString &text);
    // The same with a text that brings its own attributes.
    void replaceCharacters(TextRange range, const AttributedString &text);
    // Adds `text` with `attributes` at the end, in time of its own length.
    void append(const QString &text, const SharedTextAttributes &attributes);
    void append(const QString &text, const TextAttributes &attributes);
    // The characters of `range` (cut to the text) with their attributes.
    AttributedString attributedSubstring(TextRange range) const;
    // Gives the characters of `range` exactly `attributes`.
    void setAttributes(TextRange range, const TextAttributes &attributes);
    // Sets over `range` each attribute that `attributes` sets; the others stay.
    void addAttributes(TextRange range, const TextAttributes &attributes);

    // The attributes of the character at `index`, and the run of equal
    // attributes around it; none and an empty range outside the text.
    TextAttributes attributesAt(qsizetype index, TextRange *effectiveRange = nullptr) const;
    // The longest range around `index` over which `attribute` keeps its value there.
    TextRange effectiveRange(TextAttribute attribute, qsizetype index) const;
    // The ranges over which `attribute` is set, one per stretch of one value.
    QList<TextRange> rangesOf(TextAttribute attribute) const;
    const QList<Run> &runs() const { return m_runs; }

    bool operator==(const AttributedString &) const = default;

private:
    TextRange clamped(TextRange range) const;
    void changeAttributes(TextRange range, const std::function<void(TextAttributes &)> &change);
    qsizetype runIndexAt(qsizetype index) const;
    // Starts a run at `index` and returns its position in m_runs.
    qsizetype splitAt(qsizetype index);
    // After an edit of the runs from `first` to `last`: joins equal neighbours among them and
    // the run on each side, and puts the runs from there on where their lengths place them.
    void normalise(qsizetype first, qsizetype last);

    QString m_string;
    QList<Run> m_runs;
};

// Its parts are moved in memory as they are when a list grows.
Q_DECLARE_TYPEINFO(AttributedString::Run, Q_RELOCATABLE_TYPE);
