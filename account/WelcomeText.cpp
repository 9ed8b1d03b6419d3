/*
 * Splits the message at single spaces and colours the middle part.
 */
#include "account/WelcomeText.h"

#include "platform/views/Color.h"

#include <QStringList>

namespace WelcomeText {

// Empty parts count as well: two spaces between two words give 3, and an empty message gives 1.
int wordCount(const QString &message) { return int(message.split(QLatin1Char(' ')).size()); }

std::optional<AttributedString> coloured(const QString &message)
{
    const QStringList words = message.split(QLatin1Char(' '));
    if (words.size() != 3)
        return std::nullopt;
    AttributedString text(message);
    text.addAttributes({message.indexOf(words[1]), words[1].size()}, {.foregroundColor = Color::rgb(59, 133, 255)});
    return text;
}

}  // namespace WelcomeText
