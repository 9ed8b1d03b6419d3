#include "lobby/HallViewController.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/WPHTTPSessionManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"
#include "ui/VersionPrompts.h"

#include <QJsonObject>
#include <memory>

namespace {

Label *statisticsLabel(const QRectF &frame)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(14));
    label->setTextColor(Color::rgb(242, 107, 43));
    label->setTextAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

HttpRequestOptions HallViewController::getAHTTPSessionManager() { return WPHTTPSessionManager::plainClient(); }

void HallViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // A registration whose welcome was never shown.
    const QString registered = QStringLiteral("注");
    if (UserDefaults::standard().stringForKey(registered) == QStringLiteral("注册"))
        UserDefaults::standard().removeObject(registered);

    const qreal third = Screen::width() / 3;
    peopleLab = statisticsLabel(QRectF(0, 300, third, 20));
    earningRate = statisticsLabel(QRectF(third, 300, third, 20));
    moneyLab = statisticsLabel(QRectF(2 * third, 300, third, 20));
    for (Label *label : {peopleLab, earningRate, moneyLab})
        view()->addSubview(label);

    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("checkNetworkStatus"),
                                                    [this](const QVariant &) { checkNetworkStatusNotification(); });
    dispatchGroupCheckVersionAndAppInfo();
}

void HallViewController::checkNetworkStatusNotification() { dispatchGroupCheckVersionAndAppInfo(); }

void HallViewController::dispatchGroupCheckVersionAndAppInfo()
{
    auto *veil = new LoadVeil;
    veil->setGifWithImageName(QStringLiteral("load.gif"));
    veil->show();
    // A home screen thrown away with its root takes its requests along: the
    // overlay goes with it instead of covering the window for good.
    connect(this, &QObject::destroyed, veil, &QObject::deleteLater);
    // The overlay goes once both requests have been answered, either way.
    auto pending = std::make_shared<int>(2);
    auto leave = [pending, veil = QPointer<LoadVeil>(veil)] {
        if (--*pending != 0 || !veil)
            return;
        veil->dismiss([veil] {
            if (veil)
                veil->deleteLater();
        });
    };

    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/getconfig"), {}, getAHTTPSessionManager(), this,
        [this, leave](const QJsonValue &reply) {
            applyConfiguration(reply.toObject());
            leave();
        },
        [leave](const HttpFailure &) { leave(); });
    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/GetAppVersion"), {}, getAHTTPSessionManager(), this,
        [leave](const QJsonValue &reply) {
            VersionPrompts::answer(reply.toObject());
            leave();
        },
        [this, leave](const HttpFailure &) {
            offerReconnect();
            leave();
        });
}

void HallViewController::applyConfiguration(const QJsonObject &config)
{
    if (Strings::integerValue(config.value(QStringLiteral("flag"))) != 1)
        return;
    peopleLab->setText(QStringLiteral("%1人").arg(Strings::textForm(config.value(QStringLiteral("reg_num")))));
    const double rate = Strings::doubleValue(config.value(QStringLiteral("earn_rate")));
    earningRate->setText(QString::number(qint64(float(rate) * 100)));
    const qint64 total = Strings::integerValue(config.value(QStringLiteral("earn_total")));
    moneyLab->setText(QStringLiteral("%1元宝").arg(total));
    AppState::shared()->hxisenable = Strings::textForm(config.value(QStringLiteral("hxisenable")));
}

void HallViewController::offerReconnect()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    alert->butType = QStringLiteral("2");
    alert->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("服务器连接失败，请重新连接"), [](const QString &) {
        AppState::shared()->IP = QStringLiteral("");
        if (const AppHooks::Action &rebuild = AppHooks::installed().rebuildTabRoot)
            rebuild();
    });
}
