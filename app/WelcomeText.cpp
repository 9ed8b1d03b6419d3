/*
 * Splits a message at every single space, so two spaces in a row add an empty word, and colours
 * the middle one of exactly three.
 */
#include "app/WelcomeText.h"

#include "platform/views/Color.h"

#include <QStringList>

namespace WelcomeText {

int wordCount(const QString &message) { return int(message.split(QLatin1Char(' ')).size()); }

std::optional<AttributedText> coloured(const QString &message)
{
    const QStringList words = message.split(QLatin1Char(' '));
    if (words.size() != 3)
        return std::nullopt;
    // In "Welcome Anna back" the range starts at 8 and is 4 long.
    const int start = int(message.indexOf(words[1]));
    return AttributedText{message, {{start, int(words[1].size()), Color::rgb(59, 133, 255)}}};
}

}  // namespace WelcomeText
