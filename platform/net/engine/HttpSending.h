#pragma once
#include "platform/net/NetworkEngine.h"

// Sends exchanges over Qt's network managers (NetworkAccess).
namespace HttpSending {

void send(const HttpExchange &exchange, QObject &context, HttpTransferEvents events);

}  // namespace HttpSending
