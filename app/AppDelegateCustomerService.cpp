// AppDelegate: the customer-service message hub.
#include "app/AppDelegate.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/Sounds.h"
#include "platform/outside/LocalNotifications.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Serves twice, as the account given to the client in its options and as the one whose unread
// messages are counted. The two must stay the same, or the count would be for another
// conversation.
const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");
constexpr qint64 soundIntervalMs = 3000;

// The detail of a notification body for a message of `kind` that is not text.
QString detailKey(int kind)
{
    switch (kind) {
    case CustomerServiceClient::Message::Image:
        return QStringLiteral("message.image");
    case CustomerServiceClient::Message::Video:
        return QStringLiteral("message.vidio");
    case CustomerServiceClient::Message::Location:
        return QStringLiteral("message.location");
    case CustomerServiceClient::Message::Voice:
        return QStringLiteral("message.voice");
    // Text would end up here too, so _showNotificationWithMessage deals with text itself before it
    // asks for a key.
    default:
        return QStringLiteral("message.file");
    }
}

// A JSON value read as a boolean: true, a number other than 0, or a text
// whose first letter is t, T, y or Y or that starts with a non-zero digit.
bool boolValue(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // Null, arrays, objects and a missing value are all false.
    if (!value.isString())
        return false;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0).toLower();
    // A text that begins with a digit is read whole as an integer, and toInt gives 0 when that
    // fails: "1" and "05" are true, "0" and "1x" are false. "-1" is false as well, since its first
    // character is not a digit.
    return first == QLatin1Char('t') || first == QLatin1Char('y') || (first.isDigit() && text.toInt() != 0);
}

}  // namespace

CustomerServiceClient::Options AppDelegate::customerServiceOptions()
{
    CustomerServiceClient::Options options;
    options.appKey = AppSettings::value(QStringLiteral("customerServiceAppKey"));
    options.tenantId = AppSettings::value(QStringLiteral("customerServiceTenantId"));
    options.apnsCertName = AppSettings::value(QStringLiteral("customerServicePushCertName"));
    options.host = AppSettings::value(QStringLiteral("customerServiceHost"));
    if (options.host.isEmpty())
        options.host = GetIPUtil::getImIp();
    const int port = AppSettings::value(QStringLiteral("customerServicePort")).toInt();
    // An empty or non-numeric setting reads as 0 and falls back to the chat port, as does anything
    // above 65535. The upper bound matters for the cast: 70000 would otherwise wrap to 4464.
    options.port = port > 0 && port < 65536 ? quint16(port) : GetIPUtil::chatPort();
    options.domain = AppSettings::value(QStringLiteral("customerServiceDomain"));
    options.caFile = AppSettings::value(QStringLiteral("chatCaFile"));
    options.serviceAccount = serviceAccount;
    return options;
}

void AppDelegate::registerNotifications()
{
    // Removing first keeps this object from being registered twice when the launch runs again. The
    // call also looks for unread messages, so a start announces those left from before.
    unregisterNotifications();
    CustomerServiceClient::shared().addChatManagerDelegate(this);
}

void AppDelegate::unregisterNotifications()
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    // Comes before the early return, so that listening stops even on a device that never used the
    // service.
    client.removeChatManagerDelegate(this);
    // Nothing is unread on a device that never used the service; its kept
    // log-in is then read when the service is first used.
    if (!client.hasBeenUsed())
        return;
    client.whenKeptLoginRead(this, [this, &client] {
        if (client.unreadMessagesCount(serviceAccount) > 0)
            announceServiceMessage();
    });
}

void AppDelegate::announceServiceMessage()
{
    AppState *app = AppState::shared();
    // Set whether or not the service chat is open; the test below holds back just the red dot and
    // the two posts.
    app->isHaveKeFuMessage = true;
    if (!app->isInKeFuVC) {
        setxuanfuBtnHongDian();
        NotificationCenter::defaultCenter().post(QStringLiteral("haveMessageNotification"));
        NotificationCenter::defaultCenter().post(QStringLiteral("isHaveKeFuMessage"));
    }
}

void AppDelegate::setxuanfuBtnHongDian()
{
    View *floating = AppState::shared()->assistiveTouch;
    if (!floating)
        return;
    // The floating button's touch button fills it.
    const QImage redDot = Images::named(QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian"));
    // Looks at direct subviews and stops at the first button, so a second button added to the
    // floating view would stay unchanged.
    for (View *child : floating->subviews()) {
        if (auto *touchButton = qobject_cast<Button *>(child)) {
            // The same picture goes to the three states, so that the dot does not vanish while the
            // button is pressed or disabled.
            for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
                touchButton->setBackgroundImage(redDot, state);
            return;
        }
    }
}

void AppDelegate::setupNotifiers()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Clearing first is what makes repeated calls harmless: without it a second launch would add
    // the observers again and each handler would run twice per notification.
    center.removeObserver(this);
    center.addObserver(this, ApplicationLifecycle::didEnterBackgroundNotification,
                       [this](const QVariant &) { appDidEnterBackgroundNotif(); });
    center.addObserver(this, ApplicationLifecycle::willEnterForegroundNotification,
                       [this](const QVariant &) { appWillEnterForeground(); });
}

void AppDelegate::appDidEnterBackgroundNotif() { CustomerServiceClient::shared().applicationDidEnterBackground(); }

void AppDelegate::appWillEnterForeground()
{
    Application::setApplicationIconBadgeNumber(0);
    CustomerServiceClient::shared().applicationWillEnterForeground();
}

bool AppDelegate::isNotificationMessage(const CustomerServiceClient::Message &message)
{
    // A missing "weichat", or one that is not an object, becomes an empty object and so means no
    // notice. With {"weichat": {"notification": "true"}} the text begins with t and the message is
    // a notice.
    const QJsonObject weichat = message.ext.value(QStringLiteral("weichat")).toObject();
    return !weichat.isEmpty() && boolValue(weichat.value(QStringLiteral("notification")));
}

void AppDelegate::messagesDidReceive(const QList<CustomerServiceClient::Message> &messages)
{
    // The first message decides for the whole batch: when it is a notice, those after it are not
    // announced either. The test for an empty list has to come first, since first() needs an
    // element.
    if (messages.isEmpty() || isNotificationMessage(messages.first()))
        return;
    announceServiceMessage();
    // Does not ask whether the service chat is open, so the sound can play there too, although
    // announceServiceMessage then shows no dot.
    if (ApplicationLifecycle::applicationState() == ApplicationState::Active)
        _playSoundAndVibration();
    else
        _showNotificationWithMessage(messages);
}

// Command messages are just logged; they set no waiting flag and make no sound.
void AppDelegate::cmdMessagesDidReceive(const QList<CustomerServiceClient::Message> &messages)
{
    for (const CustomerServiceClient::Message &message : messages)
        qInfo("receive cmd message: %s", QJsonDocument(message.ext).toJson(QJsonDocument::Compact).constData());
}

void AppDelegate::_playSoundAndVibration()
{
    const qint64 now = Clock::nowMs();
    // With a sound at 10000 ms, a message at 12999 is skipped and one at 13000 rings. No time is
    // stored before the first sound, so that one is never held back.
    if (lastPlaySoundDate && now - *lastPlaySoundDate < soundIntervalMs) {
        const auto text = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(Qt::ISODateWithMs); };
        qInfo("skip ringing & vibration %s, %s", qPrintable(text(now)), qPrintable(text(*lastPlaySoundDate)));
        return;
    }
    // Moved on only when the sound plays. If skipped messages moved it too, a steady stream closer
    // than 3 s apart would stay silent after its first sound.
    lastPlaySoundDate = now;
    Sounds::play(QString::fromLatin1(Sounds::newMessage), this);
    Sounds::vibrate();
}

void AppDelegate::_showNotificationWithMessage(const QList<CustomerServiceClient::Message> &messages)
{
    // Needs a list that is not empty, which messagesDidReceive has checked.
    const CustomerServiceClient::Message &message = messages.first();
    LocalNotifications::Notification notification;
    // Style 1 shows sender and content, as in "desk:hello", with a localized word in place of a
    // picture or file. Any other style shows a general text that gives away neither.
    if (CustomerServiceClient::shared().pushOptions().displayStyle == 1) {
        const QString detail = message.body.kind == CustomerServiceClient::Message::Text
                                   ? message.body.text
                                   : LocalizedStrings::text(detailKey(message.body.kind));
        notification.alertBody = QStringLiteral("%1:%2").arg(message.from, detail);
    } else {
        notification.alertBody = LocalizedStrings::text(QStringLiteral("receiveMessage"));
    }
    notification.alertAction = LocalizedStrings::text(QStringLiteral("open"));
    notification.defaultSound = true;
    LocalNotifications::presentNow(notification, this);
    // Goes up by one for the batch, not for each message: three arriving together take a badge of
    // 2 to 3.
    Application::setApplicationIconBadgeNumber(Application::applicationIconBadgeNumber() + 1);
}
