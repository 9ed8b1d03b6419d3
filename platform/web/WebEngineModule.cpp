/*
 * Gives access to the web engine, and supplies a substitute for when its module cannot be loaded.
 * The substitute's pages accept the same calls but draw nothing, and answer a load with a failure
 * that carries the reason. Their answers are posted to the event loop, as callers of a real page
 * expect, so no callback runs inside the call that asked for it.
 */
#include "platform/web/WebEngineModule.h"

#include "platform/core/PluginModule.h"
#include "platform/views/SharedGlContext.h"

#include <QTimer>

namespace {

// A page of the engine that could not be loaded.
class AbsentPage : public WebPage {
public:
    AbsentPage(WebPageClient &client, const QString &reason) : m_client(client), m_reason(reason) {}

    void setGeometry(const QRect &) override {}
    void load(const QUrl &) override { failSoon(); }
    void setHtml(const QString &, const QUrl &) override { failSoon(); }
    void stop() override {}
    // With no page ever loaded there is nothing to load again, so no start or failure is reported.
    void reload() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    QUrl url() const override { return {}; }
    QString title() const override { return {}; }
    bool isJavaScriptEnabled() const override { return m_javaScriptEnabled; }
    void setJavaScriptEnabled(bool enabled) override { m_javaScriptEnabled = enabled; }
    void setLoadsRemoteContent(bool) override {}
    void setBackgroundColor(const QColor &) override {}
    void setScalesPageToFit(bool) override {}
    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        // Still answers, with an invalid value, so a caller waiting for the result can go on. The
        // context object as receiver cancels the answer if the page is destroyed first.
        QTimer::singleShot(0, &m_context, [done = std::move(done)] { done(QVariant()); });
    }
    void toPlainText(std::function<void(const QString &)> done) override
    {
        QTimer::singleShot(0, &m_context, [done = std::move(done)] { done(QString()); });
    }
    void setScriptBridge(const WebScriptBridge &) override {}

private:
    void failSoon()
    {
        // Start comes before failure, the order in which WebPageClient is told of a load.
        // Capturing this is sound because the timer is tied to m_context, a member that goes with
        // the page.
        QTimer::singleShot(0, &m_context, [this] {
            m_client.loadStarted();
            m_client.loadFailed({-1, QStringLiteral("WebEngineModule"), m_reason});
        });
    }

    WebPageClient &m_client;
    const QString m_reason;
    bool m_javaScriptEnabled = true;
    // Drops what is due once the page has gone.
    QObject m_context;
};

class AbsentEngine : public WebEngine {
public:
    explicit AbsentEngine(const QString &reason) : m_reason(reason) {}
    std::unique_ptr<WebPage> createPage(QWidget &, WebPageClient &client, WebStore) override
    {
        return std::make_unique<AbsentPage>(client, m_reason);
    }

private:
    const QString m_reason;
};

}  // namespace

WebEngine &WebEngineModule::engine()
{
    // The engine's library looks for it as it loads.
    SharedGlContext::prepare();
    // AbsentEngine is the type used in place of the module's engine when loading fails.
    return PluginModule::entry<WebEngine, AbsentEngine>(
        QStringLiteral(TAVORAN_WEB_ENGINE_MODULE), QStringLiteral("web engine"));
}
