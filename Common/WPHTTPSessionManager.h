#pragma once
#include "platform/net/HttpSession.h"

// The options of a newly made API client: the member's authentication
// headers while the member record holds a session token, a 20-second time-out.
class WPHTTPSessionManager {
public:
    static HttpRequestOptions sharedClient();
};
