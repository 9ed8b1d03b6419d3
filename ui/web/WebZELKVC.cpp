/*
 * Hosts the web view wrapper and turns its load events into the text and visibility of one reused
 * progress HUD. The address must be set before the view loads, since it is read once there.
 * Requests for a second window are loaded in the view that made them.
 */
#include "ui/web/WebZELKVC.h"

#include "platform/views/Color.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/SystemAlert.h"

#include <QCoreApplication>

WebZELKVC::WebZELKVC(QObject *parent) : ViewController(parent) {}

WebZELKVC::~WebZELKVC()
{
    if (m_myWebView) {
        // Two objects point back here: the wrapper for load events and its inner web view for
        // windows and alerts. Both links must be cut before this object goes.
        m_myWebView->setDelegate(nullptr);
        m_myWebView->wkWebView()->setUIDelegate(nullptr);
    }
}

void WebZELKVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    m_myWebView = new ZLCWebView(QRectF(0, 10, Screen::width(), Screen::height() - 20));
    view()->addSubview(m_myWebView);
    m_myWebView->setDelegate(this);
    m_myWebView->wkWebView()->setUIDelegate(this);
    // Comes after both delegates are set, so the start of this first load is reported and brings
    // up the HUD.
    m_myWebView->loadURLString(m_url);
}

void WebZELKVC::zlcwebViewDidStartLoad(ZLCWebView &)
{
    if (!m_hud)
        m_hud = new ProgressHud(view());
    view()->bringSubviewToFront(m_hud);
    m_hud->setLabelText(QStringLiteral("正在加载"));
    m_hud->show(true);
}

void WebZELKVC::zlcwebViewDidFinishLoadingURL(ZLCWebView &, const QUrl &) { endLoad(QStringLiteral("加载完成")); }

void WebZELKVC::zlcwebViewDidFailToLoadURL(ZLCWebView &, const QUrl &, const WebError &)
{
    endLoad(QStringLiteral("加载失败"));
    qWarning("加载出现错误");
}

void WebZELKVC::endLoad(const QString &text)
{
    // A load can end without a reported start, and then no HUD exists yet.
    if (!m_hud)
        return;
    m_hud->setLabelText(text);
    m_hud->hide(true);
}

WebView *WebZELKVC::createWebViewForNavigationAction(WebView &webView, const WebNavigationAction &action)
{
    webView.loadRequest(action.url);
    // Null says that no new window was made; the address already loads in the existing view.
    return nullptr;
}

void WebZELKVC::runJavaScriptAlertPanelWithMessage(WebView &, const QString &message)
{
    SystemAlert::show(QCoreApplication::translate("WebZELKVC", "温馨提示"), message, {QStringLiteral("确定")});
}
