#pragma once
#include "platform/web/WebDelegates.h"
#include "platform/web/WebScriptBridge.h"
#include "platform/web/WebStore.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;
class WebPage;

// What a page tells the view that shows it. A page calls these on the main
// thread, never after it has been destroyed.
class WebPageClient {
public:
    virtual ~WebPageClient() = default;
    // Every navigation, main frame or not, new window or not.
    virtual WebNavigationPolicy decidePolicy(const WebNavigationAction &action) = 0;
    // An allowed new-window action: the page to load it in, or nullptr for none.
    virtual WebPage *pageForNewWindow(const WebNavigationAction &action) = 0;
    virtual void javaScriptAlert(const QString &message) = 0;
    // A main-frame load that the engine carries out has started, then
    // finished or failed.
    virtual void loadStarted() = 0;
    virtual void loadFinished() = 0;
    virtual void loadFailed(const WebError &error) = 0;
    // From 0 to 1 over a load.
    virtual void progressChanged(double progress) = 0;
    virtual void titleChanged(const QString &title) = 0;
};

// One page of the engine, drawn in a widget of its own under the parent it
// was made with. Addresses of schemes the engine does not load itself (other
// apps') go nowhere when allowed, and report no load.
class WebPage {
public:
    virtual ~WebPage() = default;

    virtual void setGeometry(const QRect &rect) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;

    virtual bool isJavaScriptEnabled() const = 0;
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    virtual void setLoadsRemoteContent(bool loads) = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setScalesPageToFit(bool scales) = 0;

    // The callbacks come later on the main thread, never after the page has gone.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
    virtual void toPlainText(std::function<void(const QString &)> done) = 0;

    // Offers `bridge` to the pages that load after this; its origin has been checked.
    virtual void setScriptBridge(const WebScriptBridge &bridge) = 0;
};

// The web engine, in a module of its own that is loaded when the first web
// view is made, so that nothing before it maps the engine's libraries.
class WebEngine {
public:
    virtual ~WebEngine() = default;
    // A page under `parent` that reports to `client`; both outlive it. The
    // shared store lasts for the run; a store of the page's own goes with it.
    virtual std::unique_ptr<WebPage> createPage(QWidget &parent, WebPageClient &client, WebStore store) = 0;
};

#define TAVORAN_WEB_ENGINE_IID "tavoran.WebEngine/3"
Q_DECLARE_INTERFACE(WebEngine, TAVORAN_WEB_ENGINE_IID)
