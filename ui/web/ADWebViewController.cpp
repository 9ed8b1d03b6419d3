/*
 * Shows one web page under a hand-built title strip. The address is filtered once in the
 * constructor, the views are built when the screen loads, and from then on the web view calls back
 * here to have navigations judged and to report finished loads, which refresh the title.
 */
#include "ui/web/ADWebViewController.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"
#include "ui/web/WebAddress.h"

ADWebViewController::ADWebViewController(const QString &url, QObject *parent)
    : ViewController(parent), m_webUrl(webAddressOf(url))
{
}

ADWebViewController::~ADWebViewController()
{
    // The web view exists only once viewDidLoad has run. It holds a plain pointer to this object,
    // which must be withdrawn before the object is gone.
    if (m_webView)
        m_webView->setNavigationDelegate(nullptr);
}

void ADWebViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const bool tall = Screen::isTallScreen();
    auto *strip = new ImageView(QRectF(0, 0, Screen::width(), tall ? 88 : 82));
    strip->setImageNamed(tall ? QStringLiteral("navback_iphonex") : QStringLiteral("navback"));
    view()->addSubview(strip);

    const QRectF backFrame(0, tall ? 40 : 20, 44, 44);
    auto *backImage = new ImageView(backFrame);
    backImage->setImageNamed(QStringLiteral("back"));
    view()->addSubview(backImage);
    // Lies over the picture with the same frame, so the whole 44 by 44 square takes the tap.
    auto *backButton = new Button(backFrame);
    backButton->setAction([this] { leftMenuBtnClick(); });
    view()->addSubview(backButton);

    m_titleLab = new Label(QRectF((Screen::width() - 260) / 2, tall ? 50 : 30, 260, 24));
    m_titleLab->setFont(Font::system(16));
    m_titleLab->setTextColor(Color::white());
    m_titleLab->setTextAlignment(Qt::AlignHCenter);
    view()->addSubview(m_titleLab);

    // On other than tall screens the strip is 82 high but the page starts at 64; the web view is
    // added last and covers the strip's lower 18 points.
    const qreal webTop = tall ? 88 : 64;
    m_webView = new WebView(QRectF(0, webTop, Screen::width(), Screen::height() - webTop));
    m_webView->setScalesPageToFit(true);
    // Set before the load below, so that the first navigation is already put to this delegate.
    m_webView->setNavigationDelegate(this);
    view()->addSubview(m_webView);
    if (!m_webUrl.isEmpty())
        m_webView->loadRequest(m_webUrl);
}

void ADWebViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

WebNavigationPolicy ADWebViewController::decidePolicyForNavigationAction(WebView &, const WebNavigationAction &action)
{
    return action.url.isLocalFile() ? WebNavigationPolicy::Cancel : WebNavigationPolicy::Allow;
}

void ADWebViewController::didFinishNavigation(WebView &webView)
{
    // The title arrives later through the callback; a result that has no text form empties the
    // label.
    webView.evaluateJavaScript(QStringLiteral("document.title"), this,
                               [this](const QVariant &title) { m_titleLab->setText(title.toString()); });
}
