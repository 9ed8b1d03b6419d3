#include "platform/web/WebView.h"

#include "platform/web/RemoteContentBlocker.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QStringList>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Chromium's sandbox and GPU process cannot start headless or as root; the
// flags must be set before the first page is made.
void prepareWebEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS") && (headless || geteuid() == 0))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

WebNavigationAction::Type navigationTypeOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebNavigationAction::Type::LinkActivated;
    case QWebEnginePage::NavigationTypeTyped: return WebNavigationAction::Type::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebNavigationAction::Type::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebNavigationAction::Type::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebNavigationAction::Type::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return WebNavigationAction::Type::Redirect;
    default: return WebNavigationAction::Type::Other;
    }
}

// The schemes the engine loads itself; any other belongs to another app.
bool engineLoadsScheme(const QString &scheme)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                     QStringLiteral("data"), QStringLiteral("blob"),  QStringLiteral("about"),
                                     QStringLiteral("qrc")};
    return schemes.contains(scheme);
}

WebError webErrorOf(const QWebEngineLoadingInfo &info)
{
    const char *domain = QMetaEnum::fromType<QWebEngineLoadingInfo::ErrorDomain>().valueToKey(info.errorDomain());
    return {info.errorCode(), QString::fromLatin1(domain), info.errorString()};
}

}  // namespace

// Hands the engine's questions to the view.
class WebView::EnginePage : public QWebEnginePage {
public:
    EnginePage(WebView *view) : QWebEnginePage(QWebEngineProfile::defaultProfile(), view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return m_view->decide({url, navigationTypeOf(type), isMainFrame, false});
    }
    void javaScriptAlert(const QUrl &, const QString &message) override
    {
        if (m_view->m_uiDelegate)
            m_view->m_uiDelegate->runJavaScriptAlertPanelWithMessage(*m_view, message);
    }
    // No dialogs of the engine's own: a confirm is declined, a prompt cancelled.
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }

private:
    WebView *m_view;
};

WebView::WebView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    prepareWebEngine();
    m_engineView = new QWebEngineView(this);
    m_page = new EnginePage(this);
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    m_engineView->setPage(m_page);
    m_engineView->setGeometry(rect());
    m_engineView->show();
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebView::loadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, &WebView::progressChanged);
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &WebView::openNewWindow);
    connect(m_page, &QWebEnginePage::contentsSizeChanged, this, &WebView::fitPage);
}

WebView::~WebView()
{
    // The page goes before its view and without telling the delegates.
    m_page->disconnect(this);
    m_engineView->setPage(nullptr);
    delete m_page;
}

void WebView::loadRequest(const QUrl &url) { m_page->load(url); }

void WebView::loadHTMLString(const QString &html, const QUrl &baseUrl) { m_page->setHtml(html, baseUrl); }

void WebView::stopLoading() { m_page->triggerAction(QWebEnginePage::Stop); }

void WebView::reload() { m_page->triggerAction(QWebEnginePage::Reload); }

bool WebView::canGoBack() const { return m_page->history()->canGoBack(); }

bool WebView::canGoForward() const { return m_page->history()->canGoForward(); }

void WebView::goBack() { m_page->triggerAction(QWebEnginePage::Back); }

void WebView::goForward() { m_page->triggerAction(QWebEnginePage::Forward); }

QUrl WebView::url() const { return m_page->url(); }

QString WebView::title() const { return m_page->title(); }

bool WebView::isJavaScriptEnabled() const
{
    return m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebView::setLoadsRemoteContent(bool loads)
{
    if (loads == m_loadsRemoteContent)
        return;
    m_loadsRemoteContent = loads;
    QWebEngineUrlRequestInterceptor *blocker = loads ? nullptr : new RemoteContentBlocker(this);
    m_page->setUrlRequestInterceptor(blocker);
    const QList<RemoteContentBlocker *> blockers = findChildren<RemoteContentBlocker *>(Qt::FindDirectChildrenOnly);
    for (RemoteContentBlocker *old : blockers)
        if (old != blocker)
            delete old;
}

void WebView::setPageBackgroundColor(const QColor &color) { m_page->setBackgroundColor(color); }

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesPageToFit = scales;
    if (scales)
        fitPage();
    else
        m_page->setZoomFactor(1);
}

void WebView::evaluateJavaScript(const QString &script, QObject *context, std::function<void(const QVariant &)> done)
{
    m_page->runJavaScript(script, [context = QPointer<QObject>(context), done = std::move(done)](const QVariant &result) {
        if (context && done)
            done(result);
    });
}

QWebEnginePage *WebView::page() const { return m_page; }

void WebView::sizeChanged()
{
    m_engineView->setGeometry(rect());
    fitPage();
}

bool WebView::decide(const WebNavigationAction &action)
{
    const WebNavigationPolicy policy = m_navigationDelegate
                                           ? m_navigationDelegate->decidePolicyForNavigationAction(*this, action)
                                           : WebNavigationPolicy::Allow;
    const bool loads = policy == WebNavigationPolicy::Allow && engineLoadsScheme(action.url.scheme());
    // The engine still starts and stops a main-frame load it was refused.
    if (!loads && action.mainFrame && !action.targetsNewWindow)
        m_notLoaded.append(action.url);
    return loads;
}

void WebView::openNewWindow(QWebEngineNewWindowRequest &request)
{
    const WebNavigationAction action{request.requestedUrl(),
                                     request.isUserInitiated() ? WebNavigationAction::Type::LinkActivated
                                                               : WebNavigationAction::Type::Other,
                                     false, true};
    if (!decide(action) || !m_uiDelegate)
        return;
    if (WebView *target = m_uiDelegate->createWebViewForNavigationAction(*this, action))
        request.openIn(target->page());
}

void WebView::loadingChanged(const QWebEngineLoadingInfo &info)
{
    // Addresses of other apps start and stop without loading, whatever the policy said.
    const bool refused = m_notLoaded.contains(info.url()) || !engineLoadsScheme(info.url().scheme());
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (refused)
            return;
        m_loading = true;
        if (m_scalesPageToFit)
            m_page->setZoomFactor(1);
        if (m_navigationDelegate)
            m_navigationDelegate->didStartProvisionalNavigation(*this);
        return;
    }
    if (refused) {
        m_notLoaded.removeOne(info.url());
        return;
    }
    m_notLoaded.clear();
    m_loading = false;
    if (!m_navigationDelegate)
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        m_navigationDelegate->didFinishNavigation(*this);
    else
        m_navigationDelegate->didFailNavigation(*this, webErrorOf(info));
}

void WebView::progressChanged(int percent)
{
    m_estimatedProgress = percent / 100.0;
    emit estimatedProgressChanged(m_estimatedProgress);
}

void WebView::fitPage()
{
    if (!m_scalesPageToFit)
        return;
    const qreal zoom = m_page->zoomFactor();
    const qreal pageWidth = m_page->contentsSize().width() / zoom;
    if (pageWidth <= 0 || bounds().width() <= 0)
        return;
    const qreal fit = qBound<qreal>(0.25, bounds().width() / pageWidth, 1);
    if (qAbs(fit - zoom) > 0.01)
        m_page->setZoomFactor(fit);
}
