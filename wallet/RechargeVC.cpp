#include "wallet/RechargeVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"

namespace {

const QRectF noticePanel(37.5, 180, 300, 200);

}  // namespace

RechargeVC::RechargeVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

void RechargeVC::xianshimengban()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    const QString title = UserDefaults::standard().stringForKey(QStringLiteral("czTitle"));
    if (!tabBar || title.isEmpty() || tabBar->czmask)
        return;
    tabBar->cztitle->setText(title);
    tabBar->czlab1->setText(UserDefaults::standard().stringForKey(QStringLiteral("czMsg")));
    tabBar->czlab1->setLineSpacing(5);
    addLayerMask();
}

void RechargeVC::getPayNumbType()
{
    // The channel lists are built from the reply by the recharge screens.
    m_http->httpGetManager(GetIPUtil::getIP() + QStringLiteral("/api/Betting/GetPayState"),
                           {{QStringLiteral("memberid"), UserManager::sharedUser()->memberid()}}, this,
                           [](const QJsonValue &) {}, [](const QString &) {});
}

void RechargeVC::addLayerMask()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    if (!tabBar || UserManager::sharedUser()->rechargeMask() == QStringLiteral("0"))
        return;
    tabBar->yanchiC = false;
    Window *window = Window::key();
    QRectF maskFrame = Screen::bounds();
    if (tabBar->selectedIndex() == 1) {
        maskFrame.setHeight(maskFrame.height() - 48);
        window->addSubview(tabBar->czdiImag);
    }
    auto *mask = new View(maskFrame);
    mask->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
    mask->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { removeLayerMask(); }));
    window->addSubview(mask);
    tabBar->czmask = mask;

    tabBar->cztitle->setFrame(QRectF(noticePanel.left(), noticePanel.top(), noticePanel.width(), 30));
    const qreal textWidth = noticePanel.width() - 20;
    const qreal textHeight = tabBar->czlab1->sizeThatFits(QSizeF(textWidth, noticePanel.height() - 40)).height();
    tabBar->czlab1->setFrame(QRectF(noticePanel.left() + 10, noticePanel.top() + 40, textWidth, textHeight));
    mask->addSubview(tabBar->cztitle);
    mask->addSubview(tabBar->czlab1);
}

void RechargeVC::removeLayerMask()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    if (!tabBar)
        return;
    tabBar->closeRechargeOverlay();
    tabBar->czdiImag->removeFromSuperview();
    tabBar->yanchiC = true;
    const qint64 today = Gmt8::startOfDay(Clock::now()).toSecsSinceEpoch();
    UserDefaults::standard().setString(QStringLiteral("today2"), QString::number(today));
}
