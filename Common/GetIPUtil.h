#pragma once
#include <QString>

// The operator host and the three bases built from it. The host is picked
// at random from the built-in list on first use and kept in AppState::IP.
// All bases are null when no host can be picked.
class GetIPUtil {
public:
    static QString getIP();     // API base "http://<host>:5566"
    static QString getImgIP();  // image and page base "http://<host>:8888"
    static QString getImIp();   // the bare chat host
    static quint16 chatPort();  // 5222

    // The built-in host list, enciphered; the environment setting
    // TAVORAN_HOST_LIST (plain, comma-separated) replaces it.
    static QString builtInHostList();
};
