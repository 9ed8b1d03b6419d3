#pragma once
#include "platform/views/AttributedString.h"

#include <QString>
#include <optional>

// The server's welcome after a registration: a text of exactly three words
// separated by single spaces shows its middle word in blue.
namespace WelcomeText {

// The welcome with its middle word coloured; none unless it has three words.
std::optional<AttributedString> coloured(const QString &message);
// How many words the welcome splits into at single spaces.
int wordCount(const QString &message);

}  // namespace WelcomeText
