/*
 * Marks links in a message's text, measures it, draws it and finds the link at a point. marked
 * stores a link's address as the key of its range, and linkAt reads that key from the run it hits.
 * Measuring, drawing and hit testing share options, so font and wrapping agree between them.
 * linkAt reports links of other schemes too; openable is the step that filters them.
 */
#include "platform/chatkit/LinkText.h"

#include "platform/core/WebAddress.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"

#include <QRegularExpression>

namespace {

constexpr qreal kLinkTextSize = 15;

}  // namespace

LinkText::LinkText(QWidget *parent) : View(QRectF(), parent) { setUserInteractionEnabled(false); }

AttributedString LinkText::marked(const QString &text, const QColor &color)
{
    AttributedString result(text);
    TextAttributes plain;
    plain.foregroundColor = color;
    // The plain colour covers the whole text first, so that the links' attributes, added
    // afterwards, apply on top of it.
    result.addAttributes(TextRange{0, text.size()}, plain);
    // A match runs up to the next white space, so punctuation written directly after a link
    // belongs to it.
    static const QRegularExpression link(QStringLiteral("[A-Za-z][A-Za-z0-9+.\\-]*://[^\\s]+"));
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        TextAttributes attributes;
        attributes.foregroundColor = Color::rgb(25, 118, 210);
        attributes.underline = true;
        attributes.key = match.captured();
        result.addAttributes(TextRange{match.capturedStart(), match.capturedLength()}, attributes);
    }
    return result;
}

TextLayout::Options LinkText::options(qreal width)
{
    TextLayout::Options options;
    options.font = Font::system(kLinkTextSize);
    options.width = width;
    options.wrap = TextLayout::Wrap::Characters;
    return options;
}

QSizeF LinkText::sizeFor(const QString &text, qreal width)
{
    const TextLayout layout(marked(text, Qt::black), options(width));
    return QSizeF(qCeil(layout.usedWidth()), qCeil(layout.height()));
}

void LinkText::setText(const QString &text, const QColor &color)
{
    m_text = marked(text, color);
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// The extra point gives slack for rounding, so a line that just fitted when measured does not wrap
// when drawn.
TextLayout LinkText::layout() const { return TextLayout(m_text, options(bounds().width() + 1)); }

void LinkText::draw(QPainter &painter) { layout().draw(painter, QPointF(0, 0)); }

std::optional<QString> LinkText::linkAt(const QPointF &point) const
{
    // The layout is held in a local because the run pointer is used after runAt returns.
    const TextLayout shown = layout();
    const TextLayout::Run *run = shown.runAt(point);
    if (!run || !run->attributes->key)
        return std::nullopt;
    return *run->attributes->key;
}

std::optional<QUrl> LinkText::openable(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!isWebAddress(url))
        return std::nullopt;
    return url;
}
