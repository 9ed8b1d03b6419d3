#include "ui/FaceTextEditing.h"

#include "platform/core/PropertyList.h"

#include <QTextBoundaryFinder>

#include <utility>

namespace {

// The units [start, end) of the whole character that holds `position`: a
// pair of surrogates, a letter with its marks, an emoji with its modifiers.
std::pair<qsizetype, qsizetype> wholeCharacterAround(const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    const qsizetype start = finder.isAtBoundary() ? position : finder.toPreviousBoundary();
    finder.setPosition(position);
    const qsizetype end = finder.toNextBoundary();
    return {start, end};
}

}  // namespace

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
    const auto dropCharacter = [&] {
        const auto [start, end] = wholeCharacterAround(text, position);
        return FaceTextEdit{text.left(start) + text.mid(end), start};
    };

    const qsizetype open = head.lastIndexOf(u'[');
    if (head.endsWith(u']') && open >= 0) {
        const QString candidate = head.mid(open);
        if (tokens.contains(candidate))
            return FaceTextEdit{head.left(open) + rest, open};
        return dropCharacter();
    }
    const qsizetype close = rest.indexOf(u']');
    if (open < 0 || close < 0)
        return dropCharacter();
    // The position may lie inside a token.
    const QString left = head.mid(open);
    const QString right = rest.left(close + 1);
    if (tokens.contains(left + right))
        return FaceTextEdit{head.left(open) + rest.mid(close + 1), open};
    return dropCharacter();
}
