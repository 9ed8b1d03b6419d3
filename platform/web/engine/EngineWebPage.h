#pragma once
#include "platform/web/WebEngine.h"

#include <QList>
#include <QUrl>
#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;
class ScriptBridge;

// A page over Qt WebEngine, in the profile of its store.
class EngineWebPage : public WebPage {
public:
    EngineWebPage(QWidget &parent, WebPageClient &client, WebStore store);
    ~EngineWebPage() override;

    void setGeometry(const QRect &rect) override;
    void load(const QUrl &url) override;
    void setHtml(const QString &html, const QUrl &baseUrl) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    QUrl url() const override;
    QString title() const override;
    bool isJavaScriptEnabled() const override;
    void setJavaScriptEnabled(bool enabled) override;
    void setLoadsRemoteContent(bool loads) override;
    void setBackgroundColor(const QColor &color) override;
    void setScalesPageToFit(bool scales) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;
    void toPlainText(std::function<void(const QString &)> done) override;
    void setScriptBridge(const WebScriptBridge &bridge) override;

private:
    class EnginePage;
    bool decide(const WebNavigationAction &action);
    void openNewWindow(QWebEngineNewWindowRequest &request);
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void fitPage();

    WebPageClient &m_client;
    // The page's own store, when it has one: it goes after the page.
    std::unique_ptr<QWebEngineProfile> m_ownStore;
    QWebEngineView *m_engineView;
    EnginePage *m_page;
    ScriptBridge *m_bridge = nullptr;
    // Cleared when this page goes: the engine may still answer a script.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Main-frame addresses the engine will start and stop without loading.
    QList<QUrl> m_notLoaded;
    // setHtml's page is on its way; no other data: page loads.
    bool m_settingHtml = false;
    // The client was told of the start of the load under way.
    bool m_startTold = false;
    bool m_scalesPageToFit = false;
};
