/*
 * Fetches the rules of one lottery and shows them as HTML. viewDidLoad lays out a hidden web view
 * and a waiting text, then calls readDataWithUrl; the reply goes to showRules, which swaps the two
 * and loads the page. The lottery id is read when the request is built, so it must be set before
 * the view loads.
 */
#include "betting/web/PlayWayVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"

#include <QJsonArray>
#include <QJsonObject>

PlayWayVC::PlayWayVC(QObject *parent) : FatherViewController(parent) {}

void PlayWayVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavTitleImg(QStringLiteral("wanfashuoming-zi"));
    view()->setBackgroundColor(Color::clear());

    const qreal webTop = Screen::isTallScreen() ? 94 : 70;
    m_web = new WebView(QRectF(0, webTop, Screen::width(), Screen::height() - webTop));
    m_web->setBackgroundColor(Color::clear());
    m_web->setPageBackgroundColor(Color::clear());
    // The HTML comes from the server, so scripts and remote content are turned off before a page
    // is loaded.
    m_web->setJavaScriptEnabled(false);
    m_web->setLoadsRemoteContent(false);
    m_web->setHidden(true);
    view()->addSubview(m_web);

    m_tishi = new Label(QRectF(10, Screen::height() / 2, Screen::width() - 20, 24));
    m_tishi->setText(QStringLiteral("正在获取..."));
    m_tishi->setFont(Font::system(14));
    m_tishi->setTextColor(Color::rgb(51, 51, 51));
    m_tishi->setTextAlignment(Qt::AlignHCenter);
    view()->addSubview(m_tishi);

    // Comes last because showRules uses both views without a null test.
    readDataWithUrl();
}

void PlayWayVC::readDataWithUrl()
{
    const QString url = QStringLiteral("%1/api/room/GetLotteryDescription?lotteryId=%2")
                            .arg(GetIPUtil::getIP(), QString::number(m_ID));
    // A transport failure leaves the waiting text up.
    AFHttpRequestManager().httpGetManager(
        url, {}, this, [this](const QJsonValue &reply) { showRules(reply); }, [](const QString &) {});
}

// Takes the waiting text down for any reply, even one without rules; the web view then stays
// blank. Otherwise the first entry's Content is loaded and further entries are ignored.
void PlayWayVC::showRules(const QJsonValue &reply)
{
    m_web->setHidden(false);
    m_tishi->setHidden(true);
    // Qt's conversions give an empty object or array for a value of another type, so an unexpected
    // reply ends at the isEmpty test.
    const QJsonObject envelope = reply.toObject();
    const QJsonArray rules = envelope.value(QStringLiteral("result")).toArray();
    if (rules.isEmpty() || Strings::textForm(envelope.value(QStringLiteral("flag"))) == QLatin1String("0"))
        return;
    m_web->loadHTMLString(rules.first().toObject().value(QStringLiteral("Content")).toString());
}

void PlayWayVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
