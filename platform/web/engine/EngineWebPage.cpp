/*
 * Runs one engine page for a WebPageClient and turns the engine's signals into client calls.
 * Navigations and new windows pass through decide, which asks the client and notes refused
 * main-frame addresses in m_notLoaded. loadingChanged then uses that list to keep the engine's
 * start and stop of those loads from the client, and m_startTold to pair each reported end with a
 * start. Page fitting runs beside this: size changes of the view or the contents lead to fitPage,
 * which adjusts the zoom.
 */
#include "platform/web/engine/EngineWebPage.h"

#include "platform/web/engine/LocalSchemeBlocker.h"
#include "platform/web/engine/RemoteContentBlocker.h"
#include "platform/web/engine/ScriptBridge.h"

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

#include <utility>

namespace {

// Chromium's sandbox and GPU process cannot start headless or as root; the
// flags must be set before the first page is made.
void prepareWebEngine()
{
    // The environment belongs to the whole process, so the first page settles it for all later
    // ones.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    // Flags already set from outside are kept as they are. A desktop session of an ordinary user
    // gets none, while root gets both even with a screen.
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

// The schemes the engine loads itself, the web's; any other belongs to
// another app. Pages never reach the app's resources or the device's files.
bool engineLoadsScheme(const QString &scheme)
{
    // QUrl gives schemes in lower case, so an exact comparison is enough. data: is not in the
    // list; decide admits it only for a page set through setHtml.
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("blob"),
                                     QStringLiteral("about")};
    return schemes.contains(scheme);
}

// The page the app itself sets from a text loads as a data: address.
const QString htmlScheme = QStringLiteral("data");

WebError webErrorOf(const QWebEngineLoadingInfo &info)
{
    // valueToKey gives null for a value outside the enum, which fromLatin1 turns into an empty
    // domain.
    const char *domain = QMetaEnum::fromType<QWebEngineLoadingInfo::ErrorDomain>().valueToKey(info.errorDomain());
    return {info.errorCode(), QString::fromLatin1(domain), info.errorString()};
}

}  // namespace

// Hands the engine's questions to the page.
class EngineWebPage::EnginePage : public QWebEnginePage {
public:
    EnginePage(EngineWebPage &owner, QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent), m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // The last false says that no new window is meant; those requests come through
        // openNewWindow. Returning false makes the engine drop the navigation.
        return m_owner.decide({url, navigationTypeOf(type), isMainFrame, false});
    }
    void javaScriptAlert(const QUrl &, const QString &message) override { m_owner.m_client.javaScriptAlert(message); }
    // No dialogs of the engine's own: a confirm is declined, a prompt cancelled.
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    // A page given the bridge logs its uncaught exceptions alone, as
    // "exception:<the exception>"; the rest of its console output may carry
    // what the member typed into it.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (!m_owner.m_bridge)
            return QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        // The prefix is cut off before logging: "Uncaught TypeError: x" is written as
        // "exception:TypeError: x".
        static const QLatin1String uncaught("Uncaught ");
        if (level == ErrorMessageLevel && message.startsWith(uncaught))
            qWarning("exception:%s", qPrintable(message.mid(uncaught.size())));
    }

private:
    EngineWebPage &m_owner;
};

EngineWebPage::EngineWebPage(QWidget &parent, WebPageClient &client, WebStore store) : m_client(client)
{
    // Has to come before the profile is touched, since that may already start the engine.
    prepareWebEngine();
    // Off the record: nothing is written to disk.
    if (store == WebStore::Own)
        m_ownStore = std::make_unique<QWebEngineProfile>();
    QWebEngineProfile *profile = m_ownStore ? m_ownStore.get() : QWebEngineProfile::defaultProfile();
    // Runs for every page, but a shared profile gets its blocker only once.
    LocalSchemeBlocker::installOn(*profile);
    m_engineView = new QWebEngineView(&parent);
    // The page is a child of the outer widget, not of the view, so the view does not delete it
    // when another page is set. Both pointers are raw, so this object must go before `parent`
    // does.
    m_page = new EnginePage(*this, profile, &parent);
    // The engine's own filter for unknown schemes is opened fully, with or without a user's click.
    // decide still refuses such addresses, but after the client has been asked.
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    m_engineView->setPage(m_page);
    m_engineView->show();
    // All connections name the view as their context, which lets the destructor cut them with one
    // disconnect.
    QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_engineView,
                     [this](const QWebEngineLoadingInfo &info) { loadingChanged(info); });
    QObject::connect(m_page, &QWebEnginePage::loadProgress, m_engineView,
                     [this](int percent) { m_client.progressChanged(percent / 100.0); });
    QObject::connect(m_page, &QWebEnginePage::titleChanged, m_engineView,
                     [this](const QString &title) { m_client.titleChanged(title); });
    QObject::connect(m_page, &QWebEnginePage::newWindowRequested, m_engineView,
                     [this](QWebEngineNewWindowRequest &request) { openNewWindow(request); });
    // The contents can change width several times while a page lays itself out, so the fit is
    // worked out anew each time.
    QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, m_engineView, [this] { fitPage(); });
}

EngineWebPage::~EngineWebPage()
{
    // The page goes before its view and without telling the client.
    *m_alive = false;
    // Cut before the page is taken apart, since a load that ends during the teardown would
    // otherwise reach a client that may be half destroyed itself. A store of the page's own is a
    // member and so outlives this body, as a profile must outlive its pages.
    QObject::disconnect(m_page, nullptr, m_engineView, nullptr);
    m_engineView->setPage(nullptr);
    delete m_page;
    delete m_engineView;
}

void EngineWebPage::setGeometry(const QRect &rect)
{
    m_engineView->setGeometry(rect);
    // The fit depends on the view's width, which may just have changed.
    fitPage();
}

void EngineWebPage::load(const QUrl &url) { m_page->load(url); }

void EngineWebPage::setHtml(const QString &html, const QUrl &baseUrl)
{
    // Set before the call so that the navigation it causes finds the flag in decide.
    m_settingHtml = true;
    m_page->setHtml(html, baseUrl);
}

void EngineWebPage::stop() { m_page->triggerAction(QWebEnginePage::Stop); }

void EngineWebPage::reload() { m_page->triggerAction(QWebEnginePage::Reload); }

bool EngineWebPage::canGoBack() const { return m_page->history()->canGoBack(); }

bool EngineWebPage::canGoForward() const { return m_page->history()->canGoForward(); }

void EngineWebPage::goBack() { m_page->triggerAction(QWebEnginePage::Back); }

void EngineWebPage::goForward() { m_page->triggerAction(QWebEnginePage::Forward); }

QUrl EngineWebPage::url() const { return m_page->url(); }

QString EngineWebPage::title() const { return m_page->title(); }

bool EngineWebPage::isJavaScriptEnabled() const
{
    return m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void EngineWebPage::setJavaScriptEnabled(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void EngineWebPage::setLoadsRemoteContent(bool loads)
{
    // The new blocker is installed before the old ones are deleted, so the page never points at a
    // deleted interceptor. Blockers are children of the page and are found again that way;
    // switching off twice leaves just the newer one. The profile's LocalSchemeBlocker is not
    // affected by either setting.
    QWebEngineUrlRequestInterceptor *blocker = loads ? nullptr : new RemoteContentBlocker(m_page);
    m_page->setUrlRequestInterceptor(blocker);
    const QList<RemoteContentBlocker *> blockers = m_page->findChildren<RemoteContentBlocker *>(Qt::FindDirectChildrenOnly);
    for (RemoteContentBlocker *old : blockers)
        if (old != blocker)
            delete old;
}

void EngineWebPage::setBackgroundColor(const QColor &color) { m_page->setBackgroundColor(color); }

void EngineWebPage::setScalesPageToFit(bool scales)
{
    m_scalesPageToFit = scales;
    if (scales)
        fitPage();
    else
        m_page->setZoomFactor(1);
}

void EngineWebPage::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    // The engine may answer as late as during the page's destruction. The callback holds its own
    // share of the flag, so it can read it after this object is gone and drop the answer.
    m_page->runJavaScript(script, [alive = m_alive, done = std::move(done)](const QVariant &result) {
        if (*alive)
            done(result);
    });
}

void EngineWebPage::toPlainText(std::function<void(const QString &)> done)
{
    m_page->toPlainText([alive = m_alive, done = std::move(done)](const QString &text) {
        if (*alive)
            done(text);
    });
}

void EngineWebPage::setScriptBridge(const WebScriptBridge &bridge)
{
    // The old bridge takes its channel with it; the scripts it left on the page are removed by the
    // new bridge's constructor.
    delete m_bridge;
    m_bridge = new ScriptBridge(*m_page, bridge);
}

bool EngineWebPage::decide(const WebNavigationAction &action)
{
    const QString scheme = action.url.scheme();
    // A data: address counts only as the main-frame load that setHtml announced. One that a page
    // opens by itself, in a frame or in a new window is refused.
    const bool setByTheApp = scheme == htmlScheme && m_settingHtml && action.mainFrame && !action.targetsNewWindow;
    // The first main-frame question uses the flag up, whatever its address, so it cannot admit a
    // later data: navigation.
    if (action.mainFrame)
        m_settingHtml = false;
    // The client is asked before the scheme is tested, so it hears of addresses that will not
    // load. For an allowed tel: link the policy is Allow, yet `loads` is false: the address goes
    // into m_notLoaded and the engine is told no.
    const bool loads = m_client.decidePolicy(action) == WebNavigationPolicy::Allow &&
                       (engineLoadsScheme(scheme) || setByTheApp);
    // The engine still starts and stops a main-frame load it was refused.
    if (!loads && action.mainFrame && !action.targetsNewWindow)
        m_notLoaded.append(action.url);
    return loads;
}

void EngineWebPage::openNewWindow(QWebEngineNewWindowRequest &request)
{
    // Marked as no main frame, so this question neither uses up m_settingHtml nor adds to
    // m_notLoaded.
    const WebNavigationAction action{request.requestedUrl(),
                                     request.isUserInitiated() ? WebNavigationAction::Type::LinkActivated
                                                               : WebNavigationAction::Type::Other,
                                     false, true};
    if (!decide(action))
        return;
    // Every page of this engine is one of these.
    if (auto *target = static_cast<EngineWebPage *>(m_client.pageForNewWindow(action)))
        request.openIn(target->m_page);
}

void EngineWebPage::loadingChanged(const QWebEngineLoadingInfo &info)
{
    // Addresses of other apps start and stop without loading, whatever the policy said.
    const QString scheme = info.url().scheme();
    const bool refused = m_notLoaded.contains(info.url()) || !(engineLoadsScheme(scheme) || scheme == htmlScheme);
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (refused)
            return;
        // The new page starts at full size; fitPage shrinks it again once its width is known.
        if (m_scalesPageToFit)
            m_page->setZoomFactor(1);
        m_startTold = true;
        m_client.loadStarted();
        return;
    }
    if (refused) {
        // One entry goes for each ending, because decide adds one for each refusal, even of the
        // same address.
        m_notLoaded.removeOne(info.url());
        return;
    }
    // Once a real load has ended, leftover entries are stale and could hide a later, allowed load
    // of the same address.
    m_notLoaded.clear();
    // A load begun while a refused one was still ending runs on as that one, never started of its own.
    if (!std::exchange(m_startTold, false))
        m_client.loadStarted();
    // Anything but success counts as a failure, a stopped load included.
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        m_client.loadFinished();
    else
        m_client.loadFailed(webErrorOf(info));
}

void EngineWebPage::fitPage()
{
    if (!m_scalesPageToFit)
        return;
    const qreal zoom = m_page->zoomFactor();
    // The contents' width is divided by the zoom to get the width at zoom 1. A view of 400 and
    // contents of 800 at zoom 1 give a fit of 0.5; afterwards 400 / 0.5 is 800 again, so the fit
    // stays 0.5.
    const qreal pageWidth = m_page->contentsSize().width() / zoom;
    const qreal viewWidth = m_engineView->width();
    // Before the first layout a width may be zero, which would make the division below
    // meaningless.
    if (pageWidth <= 0 || viewWidth <= 0)
        return;
    // 0.25 is the engine's smallest zoom, so a page of 2000 in a view of 400 gets 0.25, not 0.2.
    // The upper bound keeps narrow pages from being enlarged.
    const qreal fit = qBound<qreal>(0.25, viewWidth / pageWidth, 1);
    // Setting the zoom can change the contents' size and bring control back here; the tolerance
    // ends that circle.
    if (qAbs(fit - zoom) > 0.01)
        m_page->setZoomFactor(fit);
}
