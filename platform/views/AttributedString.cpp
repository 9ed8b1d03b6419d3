/*
 * Keeps a string next to a sorted list of attribute runs that cover it without gaps. Edits inside
 * the text share one pattern: cut the range to the text, call splitAt() at both ends so that whole
 * runs can be replaced or changed, then call normalise() to join equal neighbours and set the run
 * locations right. Lookups by index use a binary search that relies on that order. Runs share
 * attribute values, and edit() copies one only when something else still holds it.
 */
#include "platform/views/AttributedString.h"

#include <algorithm>

TextRange intersection(const TextRange &a, const TextRange &b)
{
    if (a.end() < b.location || b.end() < a.location)
        return {};
    // {2, 5} and {4, 6} share {4, 3}: the later start is 4, the earlier end 7.
    const qsizetype location = std::max(a.location, b.location);
    return {location, std::min(a.end(), b.end()) - location};
}

void TextAttributes::merge(const TextAttributes &other)
{
    // An empty attribute in `other` leaves mine alone, so merging cannot unset anything; an
    // underline of false is a set value and does replace true.
    const auto take = [](auto &mine, const auto &theirs) {
        if (theirs)
            mine = theirs;
    };
    take(font, other.font);
    take(foregroundColor, other.foregroundColor);
    take(underline, other.underline);
    take(kerning, other.kerning);
    take(lineSpacing, other.lineSpacing);
    take(key, other.key);
    take(inlineObject, other.inlineObject);
}

bool TextAttributes::has(TextAttribute attribute) const { return !sameValue(attribute, TextAttributes()); }

bool TextAttributes::sameValue(TextAttribute attribute, const TextAttributes &other) const
{
    switch (attribute) {
    case TextAttribute::Font:
        return font == other.font;
    case TextAttribute::ForegroundColor:
        return foregroundColor == other.foregroundColor;
    case TextAttribute::Underline:
        return underline == other.underline;
    case TextAttribute::Kerning:
        return kerning == other.kerning;
    case TextAttribute::LineSpacing:
        return lineSpacing == other.lineSpacing;
    case TextAttribute::Key:
        return key == other.key;
    case TextAttribute::InlineObject:
        return inlineObject == other.inlineObject;
    }
    return false;
}

SharedTextAttributes::SharedTextAttributes(const TextAttributes &attributes)
    : m_value(std::make_shared<TextAttributes>(attributes))
{
}

TextAttributes &SharedTextAttributes::edit()
{
    // Without this copy the change would show in every run and string sharing the value.
    if (m_value.use_count() > 1)
        m_value = std::make_shared<TextAttributes>(*m_value);
    return *m_value;
}

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes) : m_string(text)
{
    if (!text.isEmpty())
        m_runs.append({{0, text.size()}, attributes});
}

void AttributedString::replaceCharacters(TextRange range, const QString &text)
{
    range = clamped(range);
    // Read before the runs are cut up. An empty text has nothing to inherit from, and
    // attributesAt(0) then gives no attributes.
    TextAttributes inherited;
    if (range.length > 0)
        inherited = attributesAt(range.location);
    else if (range.location > 0)
        inherited = attributesAt(range.location - 1);
    else
        inherited = attributesAt(0);

    // Replacing {2, 2} by one character in a single run {0, 6} cuts it into {0, 2}, {2, 2} and {4,
    // 2}; the middle one goes, {2, 1} takes its place, and normalise() joins all three into {0,
    // 5}. m_string must change after the splits, which compare against the old length.
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.remove(first, last - first);
    if (!text.isEmpty())
        m_runs.insert(first, {{range.location, text.size()}, inherited});
    m_string.replace(range.location, range.length, text);
    normalise(first, first + (text.isEmpty() ? 0 : 1));
}

void AttributedString::replaceCharacters(TextRange range, const AttributedString &text)
{
    range = clamped(range);
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.remove(first, last - first);
    m_runs.insert(first, text.m_runs.size(), Run{});
    // The copied runs still count from the start of `text`; normalise() gives them their places in
    // this string.
    std::copy(text.m_runs.cbegin(), text.m_runs.cend(), m_runs.begin() + first);
    m_string.replace(range.location, range.length, text.m_string);
    normalise(first, first + text.m_runs.size());
}

void AttributedString::append(const QString &text, const TextAttributes &attributes)
{
    append(text, SharedTextAttributes(attributes));
}

void AttributedString::append(const QString &text, const SharedTextAttributes &attributes)
{
    if (text.isEmpty())
        return;
    if (!m_runs.isEmpty() && m_runs.last().attributes == attributes)
        m_runs.last().range.length += text.size();
    else
        m_runs.append({{length(), text.size()}, attributes});
    // Grows last, because a new run above starts at the old length().
    m_string.append(text);
}

AttributedString AttributedString::attributedSubstring(TextRange range) const
{
    range = clamped(range);
    AttributedString part;
    part.m_string = m_string.mid(range.location, range.length);
    for (const Run &run : m_runs) {
        const TextRange shared = intersection(run.range, range);
        if (shared.length > 0)
            part.m_runs.append({{shared.location - range.location, shared.length}, run.attributes});
    }
    return part;
}

void AttributedString::setAttributes(TextRange range, const TextAttributes &attributes)
{
    changeAttributes(range, [&](TextAttributes &runAttributes) { runAttributes = attributes; });
}

void AttributedString::addAttributes(TextRange range, const TextAttributes &attributes)
{
    changeAttributes(range, [&](TextAttributes &runAttributes) { runAttributes.merge(attributes); });
}

TextAttributes AttributedString::attributesAt(qsizetype index, TextRange *effectiveRange) const
{
    if (index < 0 || index >= length()) {
        if (effectiveRange)
            *effectiveRange = {std::clamp<qsizetype>(index, 0, length()), 0};
        return {};
    }
    const Run &run = m_runs.at(runIndexAt(index));
    if (effectiveRange)
        *effectiveRange = run.range;
    return *run.attributes;
}

TextRange AttributedString::effectiveRange(TextAttribute attribute, qsizetype index) const
{
    if (index < 0 || index >= length())
        return {std::clamp<qsizetype>(index, 0, length()), 0};
    const qsizetype at = runIndexAt(index);
    const TextAttributes &value = *m_runs.at(at).attributes;
    // Neighbouring runs may differ in another attribute yet agree on this one, so the search walks
    // outwards run by run. An unset attribute counts as a value too and gives the stretch without
    // it.
    qsizetype first = at;
    while (first > 0 && m_runs.at(first - 1).attributes->sameValue(attribute, value))
        --first;
    qsizetype last = at;
    while (last + 1 < m_runs.size() && m_runs.at(last + 1).attributes->sameValue(attribute, value))
        ++last;
    const qsizetype location = m_runs.at(first).range.location;
    return {location, m_runs.at(last).range.end() - location};
}

QList<TextRange> AttributedString::rangesOf(TextAttribute attribute) const
{
    QList<TextRange> ranges;
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        const Run &run = m_runs.at(i);
        if (!run.attributes->has(attribute))
            continue;
        // The previous run has the same set value, so it has already put a range in the list and
        // last() is there.
        if (i > 0 && m_runs.at(i - 1).attributes->sameValue(attribute, *run.attributes))
            ranges.last().length += run.range.length;
        else
            ranges.append(run.range);
    }
    return ranges;
}

TextRange AttributedString::clamped(TextRange range) const
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length());
    // The end is held at or after the start, so a negative length becomes 0; {-2, 5} becomes {0,
    // 3} in a text of ten.
    const qsizetype end = std::clamp<qsizetype>(range.end(), location, length());
    return {location, end - location};
}

void AttributedString::changeAttributes(TextRange range, const std::function<void(TextAttributes &)> &change)
{
    range = clamped(range);
    if (range.length == 0)
        return;
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    for (qsizetype i = first; i < last; ++i)
        change(m_runs[i].attributes.edit());
    normalise(first, last);
}

// Finds the first run that starts after `index` and steps back one: with runs at 0, 4 and 9, index
// 4 gives run 1. The text must not be empty and `index` not negative, or the result is -1.
qsizetype AttributedString::runIndexAt(qsizetype index) const
{
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                        [](qsizetype at, const Run &run) { return at < run.range.location; });
    return qsizetype(after - m_runs.cbegin()) - 1;
}

qsizetype AttributedString::splitAt(qsizetype index)
{
    if (index >= length())
        return m_runs.size();
    const qsizetype at = runIndexAt(index);
    Run &run = m_runs[at];
    if (run.range.location == index)
        return at;
    // Taken before the run is shortened, as its length comes from the old end; the insert below
    // may move the list's memory, so `run` is not used after it.
    const Run tail{{index, run.range.end() - index}, run.attributes};
    run.range.length = index - run.range.location;
    m_runs.insert(at + 1, tail);
    return at + 1;
}

void AttributedString::normalise(qsizetype first, qsizetype last)
{
    const qsizetype begin = std::max<qsizetype>(first - 1, 0);
    const qsizetype end = std::min(last + 1, m_runs.size());
    // Happens only when no runs are left, as after deleting the whole text.
    if (begin >= end)
        return;
    qsizetype location = begin == 0 ? 0 : m_runs.at(begin - 1).range.end();
    QList<Run> joined;
    for (qsizetype i = begin; i < end; ++i) {
        const Run &run = m_runs.at(i);
        if (!joined.isEmpty() && joined.last().attributes == run.attributes)
            joined.last().range.length += run.range.length;
        else
            joined.append({{location, run.range.length}, run.attributes});
        location += run.range.length;
    }
    m_runs.remove(begin, end - begin);
    m_runs.insert(begin, joined.size(), Run{});
    std::move(joined.begin(), joined.end(), m_runs.begin() + begin);
    // The runs after the edit move with its change of length.
    for (qsizetype i = begin + joined.size(); i < m_runs.size() && m_runs.at(i).range.location != location; ++i) {
        // The loop stops at the first run already in place, since the ones behind it then are too;
        // an edit that keeps the length moves none.
        m_runs[i].range.location = location;
        location += m_runs.at(i).range.length;
    }
}
