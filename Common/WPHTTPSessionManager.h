#pragma once
#include "platform/net/HttpSession.h"

// The options of a newly made API client. Both take the request time-out
// of the setting "requestTimeoutMs" (20 seconds by default).
class WPHTTPSessionManager {
public:
    // With the member's authentication headers while the member record
    // holds a session token.
    static HttpRequestOptions sharedClient();
    // Without any headers of its own.
    static HttpRequestOptions plainClient();
    // With the member's two authentication headers always, as the plain
    // requests of the balance and the withdrawal counts send them.
    static HttpRequestOptions memberClient();
};
