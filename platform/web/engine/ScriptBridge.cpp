/*
 * Fills two script templates and sets up the channel behind them. The script in the bridge's world
 * fetches the token over the channel and posts it to the window; the page's script then creates
 * the object, whose calls travel back as window messages and on over the channel to the methods
 * here. Both scripts must be built with the same message key and origin, or they do not hear each
 * other.
 */
#include "platform/web/engine/ScriptBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString scriptName = QStringLiteral("tavoran-script-bridge");

// `text` as a script's string literal.
QString literal(const QString &text)
{
    // Writing a one-element JSON array leaves the escaping to Qt; cutting off the two brackets
    // leaves the quoted string. The text a"b becomes ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// In the bridge's own world: connects to the app, and on a page of the
// origin hands the token to the page's world and passes its calls on.
// %1 the channel's client, %2 the origin, %3 the message key.
const char *const bridgeWorldScript = R"js(
(function () {
  if (location.origin !== %2) return;
  %1
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var app = channel.objects.bridge;
    window.addEventListener('message', function (event) {
      var call = event.source === window && event.data && event.data[%3];
      if (!call || call.ready) return;
      if (call.method === 'closeWindow') app.closeWindow();
      else if (call.method === 'showToast') app.showToast(String(call.text));
    });
    app.imToken(function (token) {
      var message = {};
      message[%3] = {ready: true, token: String(token)};
      window.postMessage(message, location.origin);
    });
  });
})();
)js";

// In the page's world: puts the object on the window once the token has come.
// %1 the object's name, %2 the origin, %3 the message key.
const char *const pageWorldScript = R"js(
(function () {
  if (location.origin !== %2) return;
  var token = '';
  var send = function (call) {
    var message = {};
    message[%3] = call;
    window.postMessage(message, location.origin);
  };
  window.addEventListener('message', function (event) {
    var ready = event.source === window && event.data && event.data[%3];
    if (!ready || !ready.ready || window[%1]) return;
    token = String(ready.token);
    window[%1] = {
      closeWindow: function () { send({method: 'closeWindow'}); },
      showToast: function (text) { send({method: 'showToast', text: String(text)}); },
      imToken: function () { return token; }
    };
  });
})();
)js";

QWebEngineScript documentScript(const QString &source, quint32 world)
{
    QWebEngineScript script;
    script.setName(scriptName);
    script.setSourceCode(source);
    // Runs before the page's own scripts, so the message listeners are in place early.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

QString channelClient()
{
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!client.open(QIODevice::ReadOnly)) {
        // Without the client the bridge's script fails at QWebChannel, no token is posted and the
        // page never gets the object.
        qWarning("The script bridge has no web channel client: %s", qPrintable(client.errorString()));
        return {};
    }
    return QString::fromUtf8(client.readAll());
}

}  // namespace

ScriptBridge::ScriptBridge(QWebEnginePage &page, const WebScriptBridge &bridge)
    : QObject(&page), m_page(page), m_bridge(bridge)
{
    auto *channel = new QWebChannel(this);
    // The name must match channel.objects.bridge in the bridge's script.
    channel->registerObject(QStringLiteral("bridge"), this);
    m_page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    const QString origin = literal(originText(bridge.origin));
    const QString key = literal(QStringLiteral("tavoranBridge.") + bridge.name);
    QWebEngineScriptCollection &scripts = m_page.scripts();
    // Both scripts carry the same name, so this removes the pair an earlier bridge left. Otherwise
    // each new document would run the old scripts too.
    for (const QWebEngineScript &old : scripts.find(scriptName))
        scripts.remove(old);
    // One arg call fills all places at once, so a percent sign with a digit inside the client's
    // source is not taken for a place to fill.
    scripts.insert(documentScript(QString::fromLatin1(bridgeWorldScript).arg(channelClient(), origin, key),
                                  QWebEngineScript::ApplicationWorld));
    scripts.insert(documentScript(QString::fromLatin1(pageWorldScript).arg(literal(bridge.name), origin, key),
                                  QWebEngineScript::MainWorld));
}

void ScriptBridge::closeWindow()
{
    // A function the app left empty makes the call do nothing.
    if (pageIsOfTheOrigin() && m_bridge.closeWindow)
        m_bridge.closeWindow();
}

void ScriptBridge::showToast(const QString &text)
{
    if (pageIsOfTheOrigin() && m_bridge.showToast)
        m_bridge.showToast(text);
}

QString ScriptBridge::imToken()
{
    // A page of another origin and a bridge without a token function both get an empty string.
    return pageIsOfTheOrigin() && m_bridge.imToken ? m_bridge.imToken() : QString();
}

QString ScriptBridge::originText(const QUrl &url)
{
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    const QString host = url.host(QUrl::FullyEncoded);
    return url.scheme() + QStringLiteral("://") + (host.contains(QLatin1Char(':')) ? '[' + host + ']' : host)
           + (port == defaultPort ? QString() : QStringLiteral(":%1").arg(port));
}

bool ScriptBridge::pageIsOfTheOrigin() const { return originText(m_page.url()) == originText(m_bridge.origin); }
