// Common::deviceWANIPAdress: three public services, tried in order.
#include "Common/AppSettings.h"
#include "Common/Common.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"
#include "platform/net/NetworkEngineModule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace {

int timeoutMs() { return AppSettings::value(QStringLiteral("publicIpTimeoutMs")).toInt(); }

// The address field of a JSON text, or the fallback.
QString addressIn(const QByteArray &json, const QString &field)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("public address lookup: %s", qPrintable(error.errorString()));
        return Common::fallbackIp();
    }
    const QJsonValue value = document.object().value(field);
    return value.isString() && !value.toString().isEmpty() ? value.toString() : Common::fallbackIp();
}

// The JSON object inside "<prefix>{...}<one closing character>".
std::optional<QString> scriptAddress(const QString &text, const QString &prefix)
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QString json = text.mid(prefix.size()).chopped(text.size() > prefix.size() ? 1 : 0);
    return addressIn(json.toUtf8(), QStringLiteral("cip"));
}

}  // namespace

const QString &Common::fallbackIp()
{
    static const QString fallback = QStringLiteral("123.123.123.123");
    return fallback;
}

namespace {

using Deliver = std::function<void(const QString &)>;

// Third service: a JSON text with its quotes escaped as HTML entities.
void askQueryService(QObject *context, const Deliver &deliver)
{
    const QString query = QStringLiteral("http://%1/query/?token=%2")
                              .arg(AppSettings::value(QStringLiteral("publicIpQueryHost")),
                                   AppSettings::value(QStringLiteral("publicIpToken")));
    HttpRequestOptions options;
    options.timeoutMs = 10000;
    options.ignoreLocalCache = true;
    HttpSession::getText(
        QUrl(query).toString(QUrl::FullyEncoded), options, context,
        [deliver](const QString &body) {
            if (body.isEmpty()) {
                deliver(Common::fallbackIp());
                return;
            }
            QString json = body;
            json.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            json.replace(QStringLiteral("\"{"), QStringLiteral("{"));
            json.replace(QStringLiteral("}\""), QStringLiteral("}"));
            deliver(addressIn(json.toUtf8(), QStringLiteral("ip")));
        },
        [deliver](const HttpFailure &) { deliver(Common::fallbackIp()); });
}

// A service answering with a script "<prefix>{...};": its address is taken, anything else goes to `next`.
void askScriptService(const QString &url, const QString &prefix, QObject *context, const Deliver &deliver,
                      const std::function<void()> &next)
{
    HttpRequestOptions options;
    options.timeoutMs = timeoutMs();
    HttpSession::getText(
        url, options, context,
        [prefix, deliver, next](const QString &body) {
            if (const auto address = scriptAddress(body, prefix))
                deliver(*address);
            else
                next();
        },
        [next](const HttpFailure &) { next(); });
}

}  // namespace

// Each step is an asynchronous request owned by `context`, so nothing outlives it or blocks quitting.
void Common::deviceWANIPAdress(QObject *context, const std::function<void(const QString &)> &handler)
{
    const Deliver deliver = [handler](const QString &address) {
        if (handler)
            handler(address);
    };
    const QString city = QStringLiteral("http://%1/cityjson?ie=utf-8").arg(AppSettings::value(QStringLiteral("publicIpCityHost")));
    const QString info = QStringLiteral("https://%1/get_ip_info.php").arg(AppSettings::value(QStringLiteral("publicIpInfoHost")));
    const QPointer<QObject> owner(context);
    askScriptService(city, QStringLiteral("var returnCitySN = "), context, deliver, [owner, info, deliver] {
        const auto third = [owner, deliver] { askQueryService(owner, deliver); };
        // The HTTPS service's name is looked up first: a name that does not
        // resolve fails over without loading the TLS libraries for a request
        // that cannot go.
        if (!owner)
            return;
        NetworkEngineModule::engine().lookUpHost(QUrl(info).host(), *owner, [owner, info, deliver, third](bool found) {
            if (!found)
                third();
            else
                askScriptService(info, QStringLiteral("var returnInfo = "), owner, deliver, third);
        });
    });
}
