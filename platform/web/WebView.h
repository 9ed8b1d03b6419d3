#pragma once
#include "platform/web/WebDelegates.h"
#include "platform/web/WebScriptBridge.h"
#include "platform/web/WebStore.h"
#include "platform/views/View.h"

#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class WebPage;

// A web page in a view. The engine is a module of its own, loaded when the
// first web view is made. Views share one store of cookies, cache and
// storage, which lasts for the run and stays in memory; a view made with a
// store of its own (WebStore::Own) shares nothing with any other view.
//
// Every navigation of the page, main frame or not, new window or not, asks
// the navigation delegate first; a cancelled one leaves no trace in the
// load events. Main-frame loads report their start and then either their
// finish or their failure (a load stopped or replaced fails too).
// Addresses of schemes the engine does not load itself (other apps') go
// nowhere when allowed: handing them to the system is the delegate's call.
// Delegates are not owned; a delegate that goes first clears itself.
//
// A view loads whether it is on screen or not.
class WebView : public View {
    Q_OBJECT
public:
    explicit WebView(const QRectF &frame = {}, QWidget *parent = nullptr);
    WebView(const QRectF &frame, WebStore store, QWidget *parent = nullptr);
    ~WebView() override;

    WebNavigationDelegate *navigationDelegate() const { return m_navigationDelegate; }
    void setNavigationDelegate(WebNavigationDelegate *delegate) { m_navigationDelegate = delegate; }
    WebUIDelegate *uiDelegate() const { return m_uiDelegate; }
    void setUIDelegate(WebUIDelegate *delegate) { m_uiDelegate = delegate; }

    // A plain request for `url`.
    void loadRequest(const QUrl &url);
    // `html` as the page; relative addresses resolve against `baseUrl`.
    void loadHTMLString(const QString &html, const QUrl &baseUrl = {});
    void stopLoading();
    void reload();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    QUrl url() const;
    QString title() const;
    // From 0 to 1 over a load.
    double estimatedProgress() const { return m_estimatedProgress; }
    bool isLoading() const { return m_loading; }

    // Both on at first. With JavaScript off the page's scripts do not run;
    // with remote content off the page loads nothing beyond the HTML it was
    // given (no pictures, styles, frames or links from the network or files).
    bool isJavaScriptEnabled() const;
    void setJavaScriptEnabled(bool enabled);
    bool loadsRemoteContent() const { return m_loadsRemoteContent; }
    void setLoadsRemoteContent(bool loads);
    // What shows where the page paints nothing; white at first.
    void setPageBackgroundColor(const QColor &color);
    // Off at first. On, a page wider than the view is zoomed out to fit it.
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales);

    // Runs `script` in the page (JavaScript on) and hands its result to
    // `done`, which is dropped when `context` goes first.
    void evaluateJavaScript(const QString &script, QObject *context, std::function<void(const QVariant &)> done);
    // The page's text as the member reads it (scripts on or off), handed to
    // `done` unless `context` goes first.
    void readPlainText(QObject *context, std::function<void(const QString &)> done);

    // Offers `bridge` to the pages that load from now on (WebScriptBridge.h).
    // A bridge whose origin is neither https nor a loopback host is refused
    // with a warning. Uncaught script exceptions of the view's pages are then
    // logged as "exception:<the exception>", and nothing else they write to
    // their console is.
    void setScriptBridge(const WebScriptBridge &bridge);

signals:
    void estimatedProgressChanged(double progress);
    void titleChanged(const QString &title);

protected:
    void sizeChanged() override;

private:
    class PageClient;

    std::unique_ptr<PageClient> m_client;
    std::unique_ptr<WebPage> m_page;
    WebNavigationDelegate *m_navigationDelegate = nullptr;
    WebUIDelegate *m_uiDelegate = nullptr;
    double m_estimatedProgress = 0;
    bool m_loading = false;
    bool m_loadsRemoteContent = true;
    bool m_scalesPageToFit = false;
};
