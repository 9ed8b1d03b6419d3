/*
 * Shows a web page inside a view by passing calls down to an engine page and passing the page's
 * reports up to the delegates and signals. The view owns both the page and the PageClient that the
 * page reports to. Delegates are optional: without them navigation is allowed, new windows get no
 * page and alerts are dropped. Script results reach the caller only while its context object
 * lives, and a script bridge is handed on only after its origin has been checked.
 */
#include "platform/web/WebView.h"

#include "platform/net/NetworkEngineModule.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebEngineModule.h"

#include <QPointer>

// Hands what the page tells to the view's delegates.
class WebView::PageClient : public WebPageClient {
public:
    explicit PageClient(WebView &view) : m_view(view) {}

    WebNavigationPolicy decidePolicy(const WebNavigationAction &action) override
    {
        if (!m_view.m_navigationDelegate)
            return WebNavigationPolicy::Allow;
        return m_view.m_navigationDelegate->decidePolicyForNavigationAction(m_view, action);
    }
    WebPage *pageForNewWindow(const WebNavigationAction &action) override
    {
        if (!m_view.m_uiDelegate)
            return nullptr;
        WebView *target = m_view.m_uiDelegate->createWebViewForNavigationAction(m_view, action);
        // The engine only borrows this page; the target view keeps owning it.
        return target ? target->m_page.get() : nullptr;
    }
    void javaScriptAlert(const QString &message) override
    {
        if (m_view.m_uiDelegate)
            m_view.m_uiDelegate->runJavaScriptAlertPanelWithMessage(m_view, message);
    }
    void loadStarted() override
    {
        // The flag changes before the delegate is told, so a delegate that looks at the view's
        // state finds the new one. The finish and failure reports below keep the same order.
        m_view.m_loading = true;
        if (m_view.m_navigationDelegate)
            m_view.m_navigationDelegate->didStartProvisionalNavigation(m_view);
    }
    void loadFinished() override
    {
        m_view.m_loading = false;
        if (m_view.m_navigationDelegate)
            m_view.m_navigationDelegate->didFinishNavigation(m_view);
    }
    void loadFailed(const WebError &error) override
    {
        m_view.m_loading = false;
        if (m_view.m_navigationDelegate)
            m_view.m_navigationDelegate->didFailNavigation(m_view, error);
    }
    void progressChanged(double progress) override
    {
        // Stored before the signal, so a slot that reads the view's progress gets the value just
        // announced.
        m_view.m_estimatedProgress = progress;
        emit m_view.estimatedProgressChanged(progress);
    }
    void titleChanged(const QString &title) override { emit m_view.titleChanged(title); }

private:
    WebView &m_view;
};

namespace {

// Accepts https with any host, and plain http only for a loopback host. The host must not be
// empty, so an origin that is just a scheme fails. The name localhost is matched here as text;
// other http hosts are put to the network engine, which is not asked at all for https.
bool mayBeOfferedTo(const QUrl &origin)
{
    if (origin.host().isEmpty())
        return false;
    if (origin.scheme() == QLatin1String("https"))
        return true;
    return origin.scheme() == QLatin1String("http")
           && (origin.host() == QLatin1String("localhost") || NetworkEngineModule::engine().isLoopbackAddress(origin.host()));
}

}  // namespace

WebView::WebView(const QRectF &frame, QWidget *parent) : WebView(frame, WebStore::Shared, parent) {}

// The page is made with a reference to the client, so m_client has to be initialised before
// m_page. Members are initialised in the order the class declares them, whatever the order written
// here.
WebView::WebView(const QRectF &frame, WebStore store, QWidget *parent)
    : View(frame, parent), m_client(std::make_unique<PageClient>(*this)),
      m_page(WebEngineModule::engine().createPage(*this, *m_client, store))
{
    m_page->setGeometry(rect());
}

// The page goes before the view and without telling the delegates.
WebView::~WebView() { m_page.reset(); }

void WebView::loadRequest(const QUrl &url) { m_page->load(url); }

void WebView::loadHTMLString(const QString &html, const QUrl &baseUrl) { m_page->setHtml(html, baseUrl); }

void WebView::stopLoading() { m_page->stop(); }

void WebView::reload() { m_page->reload(); }

bool WebView::canGoBack() const { return m_page->canGoBack(); }

bool WebView::canGoForward() const { return m_page->canGoForward(); }

void WebView::goBack() { m_page->goBack(); }

void WebView::goForward() { m_page->goForward(); }

QUrl WebView::url() const { return m_page->url(); }

QString WebView::title() const { return m_page->title(); }

bool WebView::isJavaScriptEnabled() const { return m_page->isJavaScriptEnabled(); }

void WebView::setJavaScriptEnabled(bool enabled) { m_page->setJavaScriptEnabled(enabled); }

void WebView::setLoadsRemoteContent(bool loads)
{
    if (loads == m_loadsRemoteContent)
        return;
    m_loadsRemoteContent = loads;
    m_page->setLoadsRemoteContent(loads);
}

void WebView::setPageBackgroundColor(const QColor &color) { m_page->setBackgroundColor(color); }

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesPageToFit = scales;
    m_page->setScalesPageToFit(scales);
}

void WebView::evaluateJavaScript(const QString &script, QObject *context, std::function<void(const QVariant &)> done)
{
    // The QPointer turns null when the context is destroyed, and the result is then dropped. A
    // null context therefore means the script runs but its result is not delivered; an empty
    // callback is allowed too.
    m_page->runJavaScript(script, [context = QPointer<QObject>(context), done = std::move(done)](const QVariant &result) {
        if (context && done)
            done(result);
    });
}

void WebView::readPlainText(QObject *context, std::function<void(const QString &)> done)
{
    // Guarded like evaluateJavaScript, as the text also comes on a later turn, when the asker may
    // be gone.
    m_page->toPlainText([context = QPointer<QObject>(context), done = std::move(done)](const QString &text) {
        if (context && done)
            done(text);
    });
}

void WebView::setScriptBridge(const WebScriptBridge &bridge)
{
    if (!mayBeOfferedTo(bridge.origin)) {
        qWarning("The script object %s is offered to no page: its origin %s is neither https nor a loopback host",
                 qPrintable(bridge.name), qPrintable(bridge.origin.toDisplayString()));
        // The page is not touched, so a bridge set earlier stays as it was.
        return;
    }
    m_page->setScriptBridge(bridge);
}


// A child widget does not follow its parent's size by itself, so the page's geometry is set again
// here after the first time in the constructor.
void WebView::sizeChanged() { m_page->setGeometry(rect()); }
