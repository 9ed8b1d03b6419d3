/*
 * Works out edits on plain strings and returns the new text with its caret, leaving it to the
 * caller to apply both. The tokens come from a map that is read on first use and then kept.
 */
#include "ui/FaceTextEditing.h"

#include "platform/core/PropertyList.h"

const FaceMap &FaceMap::faceMapCh()
{
    static const FaceMap map = [] {
        FaceMap read;
        read.byKey = PropertyList::read(QStringLiteral(":/data/faceMap_ch.plist")).toMap();
        for (const QVariant &token : std::as_const(read.byKey))
            read.tokens.append(token.toString());
        return read;
    }();
    return map;
}

FaceTextEdit appendFaceToken(const QString &text, const QString &token)
{
    const QString joined = text + token;
    return {joined, joined.size()};
}

std::optional<FaceTextEdit> backFaceWithLocation(const QString &text, qsizetype position, const QStringList &tokens)
{
    if (position < 0 || position >= text.size())
        return std::nullopt;
    const QString head = text.left(position + 1);
    const QString rest = text.mid(position + 1);
    const auto dropLastOfHead = [&] { return FaceTextEdit{head.left(head.size() - 1) + rest, head.size() - 1}; };

    const qsizetype open = head.lastIndexOf(u'[');
    // With "ab[x]" and position 4, a known "[x]" goes whole and leaves "ab", caret 2; an unknown
    // one loses just its "]".
    if (head.endsWith(u']') && open >= 0) {
        const QString candidate = head.mid(open);
        if (tokens.contains(candidate))
            return FaceTextEdit{head.left(open) + rest, open};
        return dropLastOfHead();
    }
    const qsizetype close = rest.indexOf(u']');
    if (open < 0 || close < 0)
        return dropLastOfHead();
    // The position may lie inside a token.
    const QString left = head.mid(open);
    // With "a[x]b" and position 2, "[x" and "]" join to "[x]"; if known, "ab" remains, caret 1.
    const QString right = rest.left(close + 1);
    if (tokens.contains(left + right))
        return FaceTextEdit{head.left(open) + rest.mid(close + 1), open};
    return dropLastOfHead();
}
