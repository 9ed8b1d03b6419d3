/*
 * Wraps a web view with a load bar and decides for each navigation whether it stays in the view,
 * goes to the system or is dropped. As the inner view's navigation delegate it passes load events
 * on to its own optional delegate, ignoring calls that come from another web view. Progress
 * arrives separately by signal and drives only the bar.
 */
#include "ui/web/ZLCWebView.h"

#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Color.h"
#include "platform/views/ProgressView.h"

namespace {

constexpr qreal kLoadBarTop = 10;
constexpr qreal kLoadBarHeight = 5;
constexpr double kLoadBarFadeSeconds = 0.3;
const QString paymentAppStart = QStringLiteral("alipays://platformapi/startapp");

}  // namespace

ZLCWebView::ZLCWebView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), m_wkWebView(new WebView(bounds())), m_progressView(new ProgressView)
{
    setBackgroundColor(Color::white());
    m_wkWebView->setNavigationDelegate(this);
    addSubview(m_wkWebView);
    connect(m_wkWebView, &WebView::estimatedProgressChanged, this, &ZLCWebView::estimatedProgressChanged);

    m_progressView->setTrackTintColor(Color::rgb(255, 255, 255, 0));
    m_progressView->setFrame(QRectF(0, kLoadBarTop, bounds().width(), kLoadBarHeight));
    // Added after the web view so that the bar lies over the page.
    addSubview(m_progressView);
    setTintColor(Color::rgb(0, 0, 255));
}

ZLCWebView::~ZLCWebView()
{
    // The inner view outlives this destructor's body, so its delegates and progress signal are cut
    // off before it could call into a half-destroyed wrapper.
    m_wkWebView->setNavigationDelegate(nullptr);
    m_wkWebView->setUIDelegate(nullptr);
    disconnect(m_wkWebView, nullptr, this, nullptr);
}

void ZLCWebView::setTintColor(const QColor &color)
{
    m_tintColor = color;
    m_progressView->setProgressTintColor(color);
}

void ZLCWebView::loadRequest(const QUrl &url) { m_wkWebView->loadRequest(url); }

void ZLCWebView::goback()
{
    if (isCanBack())
        m_wkWebView->goBack();
}

void ZLCWebView::goOn()
{
    if (isCanGo())
        m_wkWebView->goForward();
}

bool ZLCWebView::externalAppRequiredToOpenURL(const QUrl &url)
{
    // An address without a scheme also counts as external.
    return url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https");
}

WebNavigationPolicy ZLCWebView::decidePolicyForNavigationAction(WebView &webView, const WebNavigationAction &action)
{
    if (&webView != m_wkWebView)
        return WebNavigationPolicy::Allow;
    const QUrl &url = action.url;
    // Must precede the external test: "file" is not a web scheme either, and would be allowed
    // there if the system could not open it.
    if (url.isLocalFile())
        return WebNavigationPolicy::Cancel;
    if (externalAppRequiredToOpenURL(url)) {
        // A scheme the system cannot open is left to the web view. One it can open is cancelled
        // below in either case, and handed to the system only if it begins with the payment start
        // link.
        if (!Application::canOpenURL(url))
            return WebNavigationPolicy::Allow;
        if (url.toString(QUrl::FullyEncoded).startsWith(paymentAppStart))
            Application::openURL(url);
        return WebNavigationPolicy::Cancel;
    }
    if (action.targetsNewWindow) {
        // Loads the address in this view and cancels the original request, so no second window is
        // needed; the delegate is not told of the cancelled one.
        m_wkWebView->loadRequest(url);
        return WebNavigationPolicy::Cancel;
    }
    if (m_delegate)
        m_delegate->zlcwebViewShouldStartLoadWithURL(*this, url);
    return WebNavigationPolicy::Allow;
}

void ZLCWebView::didStartProvisionalNavigation(WebView &webView)
{
    if (&webView == m_wkWebView && m_delegate)
        m_delegate->zlcwebViewDidStartLoad(*this);
}

void ZLCWebView::didFinishNavigation(WebView &webView)
{
    // Passes the address the view holds now, which after a redirect differs from the one asked
    // for.
    if (&webView == m_wkWebView && m_delegate)
        m_delegate->zlcwebViewDidFinishLoadingURL(*this, m_wkWebView->url());
}

void ZLCWebView::didFailNavigation(WebView &webView, const WebError &error)
{
    if (&webView == m_wkWebView && m_delegate)
        m_delegate->zlcwebViewDidFailToLoadURL(*this, m_wkWebView->url(), error);
}

void ZLCWebView::sizeChanged()
{
    m_wkWebView->setFrame(bounds());
    m_progressView->setFrame(QRectF(0, kLoadBarTop, bounds().width(), kLoadBarHeight));
}

void ZLCWebView::estimatedProgressChanged(double progress)
{
    // The fade after an earlier load may have left the bar invisible.
    m_progressView->setAlpha(1);
    // Only growth is animated: from 0.2 to 0.6 the bar glides, but when a new load drops it from 1
    // to 0.1 it jumps back.
    m_progressView->setProgress(float(progress), progress > m_progressView->progress());
    if (progress < 1)
        return;
    Animation::Options fade;
    fade.duration = kLoadBarFadeSeconds;
    fade.delay = kLoadBarFadeSeconds;
    fade.curve = Animation::easeOut();
    Animation::animate(
        m_progressView, fade, [this] { m_progressView->setAlpha(0); },
        [this](bool finished) {
            // The bar is emptied only once it is fully faded, 0.3 seconds of delay plus 0.3 of
            // fading; an unfinished fade leaves its progress alone.
            if (finished)
                m_progressView->setProgress(0, false);
        });
}
