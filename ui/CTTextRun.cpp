/*
 * Rewrites marked-up text into the text shown and gives the pieces it recognises their colours,
 * underlines and keys. runsWithAttString drives five passes over one AttributedString; a pass
 * collects its matches first, then edits the string from left to right. The tag, URL and e-mail
 * passes add their ranges to a shared list, which the phone pass consults. The bracketed names
 * that the tag and URL passes insert for icons are looked up in the emoji map by the last pass, so
 * it has to run after them.
 */
#include "ui/CTTextRun.h"

#include "ui/CTTextEmojiUtil.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <optional>

namespace {

// Case-insensitive, and "." stops at every kind of line break.
QRegularExpression compiled(const QString &pattern)
{
    // PCRE accepts (*ANY) only at the very start of a pattern, so it goes in front of everything
    // else.
    return QRegularExpression(QStringLiteral("(*ANY)") + pattern, QRegularExpression::CaseInsensitiveOption);
}

// The lookaheads stop a match at the first closing tag, so two tags on one line are found as two
// pieces.
const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern =
        compiled(QStringLiteral(R"(<tag type='[a-zA-Z0-9_]*' value='((?!<\/tag>).)*'>((?!<\/tag>).)*</tag>)"));
    return pattern;
}

// An anchor around a URL, or a bare URL. The text is a format: its "%@"
// stand for a percent sign.
const QRegularExpression &urlPattern()
{
    // An anchor matches from its opening bracket, ahead of the URL in its href, so that URL is not
    // found a second time as a bare one.
    static const QRegularExpression pattern = compiled(
        QStringLiteral(
            R"(<a href='(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%@^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%@^&*+?:_/=<>]*)?))'>((?!<\/a>).)*<\/a>|(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%@^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%@^&*+?:_/=<>]*)?)))")
            .replace(QStringLiteral("%@"), QStringLiteral("%")));
    return pattern;
}

const QRegularExpression &emailPattern()
{
    static const QRegularExpression pattern = compiled(QStringLiteral(R"([A-Z0-9a-z\._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,4})"));
    return pattern;
}

const QRegularExpression &phonePattern()
{
    // The first alternative that fits wins, so each longer form stands before its shorter one:
    // 010-12345678 is taken whole, where the seven-digit form, if tried first, would drop the last
    // digit.
    static const QRegularExpression pattern =
        compiled(QStringLiteral(R"(\d{3}-\d{8}|\d{3}-\d{7}|\d{4}-\d{8}|\d{4}-\d{7}|1+[358]+\d{9}|\d{8}|\d{7})"));
    return pattern;
}

// Word tags, brace forms and emoji names.
const QRegularExpression &otherPattern()
{
    // The bracketed alternative also fits "[linkp]", "[linkv]" and "[linka]", which earlier passes
    // put into the text.
    static const QRegularExpression pattern = compiled(QStringLiteral(
        R"(<key>((?!<\/key>).)*<\/key>|<subject>((?!<\/subject>).)*<\/subject>|<at>((?!<\/at>).)*<\/at>|[\$#@]\{((?!\}).)*\}|\[[a-zA-Z0-9_\x{3400}-\x{9FFF}]+\])"));
    return pattern;
}

// Every match in `text`, found before any of them is handled.
QList<QRegularExpressionMatch> allMatches(const QRegularExpression &pattern, const QString &text)
{
    QList<QRegularExpressionMatch> matches;
    if (!pattern.isValid())
        return matches;
    // Each match keeps its own copy of the text searched, so callers may edit the string while
    // walking the list.
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        matches.append(match);
    return matches;
}

// Kind and value, then the range of the piece, which keeps equal pieces apart.
QString pieceKey(QChar kind, const QString &value, const TextRange &range)
{
    return QStringLiteral("%1%2{{%3, %4}}")
        .arg(kind, value, QString::number(range.location), QString::number(range.length));
}

// The length is that of the name replaced, not of the single space left in the text: "[smile]" at
// 12 with picture "p" gives "F:p(12,7)".
QString placeKey(const QString &image, qsizetype location, qsizetype replacedLength)
{
    return QStringLiteral("F:%1(%2,%3)").arg(image, QString::number(location), QString::number(replacedLength));
}

// Compares case-sensitively, although the pattern does not; for an unknown type the result is
// empty and the caller leaves the tag as written.
QString tagPlaceholder(const QString &type)
{
    if (type == u"image")
        return QStringLiteral("[linkp]");
    if (type == u"video")
        return QStringLiteral("[linkv]");
    if (type == u"link")
        return QStringLiteral("[linka]");
    return {};
}

// Colours and keys the characters of `range`.
TextRange markPiece(AttributedString &attString, const TextRange &range, const QColor &color, bool underline, QChar kind,
                    const QString &value)
{
    // Without an underline the attribute is left unset rather than set to false.
    attString.addAttributes(range, {.foregroundColor = color,
                                    .underline = underline ? std::optional(true) : std::nullopt,
                                    .key = pieceKey(kind, value, range)});
    return range;
}

// Puts `shown` in place of the characters of `found` and marks it.
TextRange showPiece(AttributedString &attString, const TextRange &found, const QString &shown, const QColor &color,
                    bool underline, QChar kind, const QString &value)
{
    attString.replaceCharacters(found, shown);
    // The range marked has the length of the new text, since the old length no longer applies
    // after the replacement.
    return markPiece(attString, {found.location, shown.size()}, color, underline, kind, value);
}

// A word tag or a brace form, as shown.
struct Construct {
    QChar kind;
    // Goes into the key; for a brace form it is everything between the braces, including what
    // follows the colon.
    QString value;
    QString shown;
    QColor color;
    bool underline = false;
};

std::optional<Construct> wordTagOrBraceForm(const QString &found, const CTTextStyleModel &style)
{
    // The arguments are the lengths of the opening and closing marks, so an at tag, with marks of
    // 4 and 5 characters, around "Bob" yields "Bob".
    const auto content = [&](qsizetype open, qsizetype close) { return found.mid(open, found.size() - open - close); };
    if (found.startsWith(QLatin1String("<at>"))) {
        const QString value = content(4, 5);
        return Construct{u'@', value, u'@' + value, style.atColor};
    }
    if (found.startsWith(QLatin1String("<subject>"))) {
        const QString value = content(9, 10);
        return Construct{u'#', value, u'#' + value + u'#', style.subjectColor};
    }
    if (found.startsWith(QLatin1String("<key>"))) {
        const QString value = content(5, 6);
        return Construct{u'$', value, value, style.keyColor};
    }
    // What is left is a brace form, with two characters in front and one behind. "@{Bob:42}" has
    // the value "Bob:42" and the label "Bob", and is shown as "@Bob"; without a colon the label is
    // the whole inside.
    const QString inner = content(2, 1);
    const QString label = inner.section(u':', 0, 0);
    switch (found.at(0).unicode()) {
    case u'#':
        return Construct{u'#', inner, u'#' + label + u'#', style.subjectColor};
    case u'$':
        return Construct{u'$', inner, label, style.keyColor, true};
    case u'@':
        return Construct{u'@', inner, u'@' + label, style.atColor};
    // Reached by word tags not written in lower case: the pattern accepts them, the tests above do
    // not, and they stay in the text unchanged.
    default:
        return std::nullopt;
    }
}

}  // namespace

CTTextRun::CTTextRun()
    : m_styleModel(std::make_shared<CTTextStyleModel>()), m_emojis(CTTextEmojiUtil::shareInstance()->emojis())
{
}

void CTTextRun::setStyleModel(std::shared_ptr<CTTextStyleModel> styleModel)
{
    // Keeps m_styleModel from ever being null, which the passes and emojiPlace rely on when they
    // dereference it.
    if (styleModel)
        m_styleModel = std::move(styleModel);
}

// The order matters. The tag pass takes a tag's value out of the text before the URL pass could
// find an address in it, and the phone pass needs the ranges of the three passes before it to
// leave their digits alone.
void CTTextRun::runsWithAttString(AttributedString &attString)
{
    m_regularResult.clear();
    const CTTextStyleModel &style = *m_styleModel;
    runsTagWithAttString(attString, m_regularResult, style);
    runsURLWithAttString(attString, m_regularResult, style);
    runsEmailWithAttString(attString, m_regularResult, style);
    runsPhoneWithAttString(attString, m_regularResult, style);
    runsOtherWithAttString(attString, m_regularResult, style, m_emojis, *this);
}

InlineObject CTTextRun::emojiPlace(const QString &name) const
{
    const QFontMetricsF metrics(m_styleModel->font);
    // The second character decides, as the first is the bracket: with the default style "[linka]"
    // gets a width of 14 and "[smile]" 25. The size test guards at(1) against shorter names.
    const bool icon = name.size() > 1 && name.at(1) == u'l';
    const qreal width = icon ? m_styleModel->tagImgSize.width() : m_styleModel->faceSize.width();
    return {metrics.ascent(), -metrics.descent(), width};
}

void CTTextRun::runsTagWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                     const CTTextStyleModel &styleModel)
{
    // Match positions refer to the text before this pass changed it. Once a tag of 37 characters
    // has become 11, removed is 26, and a match that started at 50 is now at 24.
    qsizetype removed = 0;
    for (const QRegularExpressionMatch &match : allMatches(tagPattern(), attString.string())) {
        const QString found = match.captured();
        const QStringList parts = found.split(QStringLiteral("'>"));
        // A further "'>" in the value or label makes more than two parts; such a tag stays as it
        // is, and removed does not change.
        if (parts.size() != 2)
            continue;
        // Splitting at the quotes puts the type at index 1 and the value at index 3; value() gives
        // an empty string where an index is absent.
        const QStringList pieces = parts.at(0).split(u'\'');
        const QString placeholder = tagPlaceholder(pieces.value(1));
        if (placeholder.isEmpty())
            continue;
        const QString shown = placeholder + parts.at(1).chopped(6);  // less "</tag>"
        const TextRange place{match.capturedStart() - removed, found.size()};
        regularResults.append(showPiece(attString, place, shown, styleModel.urlColor, false, u'T', pieces.value(3)));
        removed += found.size() - shown.size();
    }
}

void CTTextRun::runsURLWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                     const CTTextStyleModel &styleModel)
{
    qsizetype removed = 0;
    for (const QRegularExpressionMatch &match : allMatches(urlPattern(), attString.string())) {
        const QString found = match.captured();
        const TextRange place{match.capturedStart() - removed, found.size()};
        // A bare URL is only marked. Its text keeps its length, so removed stays the same.
        if (!found.startsWith(QLatin1String("<a"))) {
            regularResults.append(
                markPiece(attString, place, styleModel.urlColor, styleModel.urlUnderLine, u'U', found));
            continue;
        }
        const qsizetype close = found.indexOf(QLatin1String("'>"));
        const QString href = found.left(close).split(u'\'').value(1);
        const QString shown = QStringLiteral("[linka]") + found.mid(close + 2).chopped(4);  // less "</a>"
        regularResults.append(showPiece(attString, place, shown, styleModel.urlColor, false, u'H', href));
        removed += found.size() - shown.size();
    }
}

void CTTextRun::runsEmailWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                       const CTTextStyleModel &styleModel)
{
    // This pass changes attributes but no characters, so match positions hold without correction.
    for (const QRegularExpressionMatch &match : allMatches(emailPattern(), attString.string())) {
        const QString found = match.captured();
        const TextRange place{match.capturedStart(), found.size()};
        regularResults.append(markPiece(attString, place, styleModel.emailColor, styleModel.emailUnderLine, u'E', found));
    }
}

void CTTextRun::runsPhoneWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                       const CTTextStyleModel &styleModel)
{
    for (const QRegularExpressionMatch &match : allMatches(phonePattern(), attString.string())) {
        const QString found = match.captured();
        const TextRange place{match.capturedStart(), found.size()};
        // With a URL piece covering 5 to 25, an eight-digit number at 12 intersects it in a range
        // ending at 20, so it is not marked as a phone number.
        const bool meetsPiece = std::any_of(regularResults.cbegin(), regularResults.cend(),
                                            [&](const TextRange &piece) { return intersection(place, piece).end() != 0; });
        if (!meetsPiece)
            markPiece(attString, place, styleModel.phoneColor, styleModel.phoneUnderLine, u'P', found);
    }
}

void CTTextRun::runsOtherWithAttString(AttributedString &attString, QList<TextRange> &,
                                       const CTTextStyleModel &styleModel, const QMap<QString, QString> &emojis,
                                       const CTTextRun &emojisDelegate)
{
    qsizetype removed = 0;
    for (const QRegularExpressionMatch &match : allMatches(otherPattern(), attString.string())) {
        const QString found = match.captured();
        const TextRange place{match.capturedStart() - removed, found.size()};
        if (found.startsWith(u'[')) {
            // A name that is not in the map stays in the text as typed.
            const QString image = emojis.value(found);
            if (image.isEmpty())
                continue;
            // One space stands for the whole name and carries the room for the picture, so
            // "[smile]" shortens the text by 6.
            attString.replaceCharacters(place, QStringLiteral(" "));
            attString.addAttributes({place.location, 1}, {.key = placeKey(image, place.location, found.size()),
                                                          .inlineObject = emojisDelegate.emojiPlace(found)});
            removed += found.size() - 1;
            continue;
        }
        const std::optional<Construct> piece = wordTagOrBraceForm(found, styleModel);
        if (!piece)
            continue;
        showPiece(attString, place, piece->shown, piece->color, piece->underline, piece->kind, piece->value);
        removed += found.size() - piece->shown.size();
    }
}
