#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// A named object offered to the scripts of the pages of one origin, with
// closeWindow(), showToast(text) and imToken(). Pages of every other origin
// find no object and never see the token.
//
// The object appears on the page's window shortly after the document is
// made, once the app has answered; imToken() then returns at once the token
// that `imToken` gave when that page came. The calls come on the main thread.
struct WebScriptBridge {
    // The object's name on the page's window.
    QString name;
    // Scheme, host and port of the pages that see the object: https, or a
    // loopback host (tests).
    QUrl origin;
    std::function<void()> closeWindow;
    std::function<void(const QString &text)> showToast;
    std::function<QString()> imToken;
};
