#pragma once
#include "platform/web/WebScriptBridge.h"

#include <QObject>
#include <QString>

class QWebEnginePage;

// Offers a WebScriptBridge to a page over a web channel. The channel lives in
// a script world of its own that the page's scripts cannot reach; a script
// there checks the page's origin, and only then hands the token to a script
// of the page's world that puts the named object on the window. The app
// checks the page's origin again on every call.
class ScriptBridge : public QObject {
    Q_OBJECT
public:
    // Lives as long as the page, or until another bridge replaces it.
    ScriptBridge(QWebEnginePage &page, const WebScriptBridge &bridge);

    // Called by the scripts over the channel.
    Q_INVOKABLE void closeWindow();
    Q_INVOKABLE void showToast(const QString &text);
    Q_INVOKABLE QString imToken();

    // The origin as a page's scripts read it (location.origin).
    static QString originText(const QUrl &url);

private:
    bool pageIsOfTheOrigin() const;

    QWebEnginePage &m_page;
    const WebScriptBridge m_bridge;
};
