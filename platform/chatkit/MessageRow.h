#pragma once
#include "platform/chatkit/ChatMessageModel.h"

#include <QString>
#include <variant>

// A row of the chat table: a time text or a message.
using MessageRow = std::variant<QString, MessageModelPtr>;
