#pragma once
#include "platform/chat/XmlElement.h"
#include "platform/outside/CustomerServiceClient.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class XmppStream;

// The customer-service client's side of the server, on the client's own
// thread: it signs in and up, keeps the connection up while a log-in is in
// force (connecting again 5 s after a drop), asks the desk for the token and
// the push options, reads the service messages and stores them. Every
// operation is called on its thread and reports once to `done`.
class CustomerServiceConnection : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString &error)>;

    CustomerServiceConnection(CustomerServiceClient &client, const CustomerServiceClient::Options &options);
    ~CustomerServiceConnection() override;

    // `keepTrying`: a kept log-in, which connects again after a failure too.
    void login(const QString &user, const QString &password, bool keepTrying, Done done);
    void registerUser(const QString &user, const QString &password, Done done);
    void logout(bool unbindDeviceToken, Done done);
    void updatePushDisplayStyle(int style, Done done);
    // Client state indication: inactive in the background.
    void setInactive(bool inactive);
    void setTimeoutMs(int ms) { m_timeout.setInterval(ms); }

private:
    void signIn();
    void signedIn();
    void finishSignIn(const QString &error);
    void closed();
    // The sign-in under way fails; a log-in in force connects again later.
    void unreachable();
    void received(const XmlElement &stanza);
    void receivedMessage(const XmlElement &stanza);
    // Sends an iq; `answer` gets the reply (a result or an error).
    void ask(XmlElement iq, std::function<void(const XmlElement &)> answer);
    QString serviceAddress() const;

    CustomerServiceClient &m_client;
    const CustomerServiceClient::Options m_options;
    XmppStream *m_stream = nullptr;
    XmppStream *m_registration = nullptr;
    QString m_user;
    QString m_password;
    bool m_wanted = false;  // a log-in is in force: stay connected
    bool m_keepTrying = false;
    bool m_inactive = false;
    Done m_signInDone;
    QString m_token;
    QTimer m_timeout{this};  // children, so they move to the thread with it
    QTimer m_reconnect{this};
    QHash<QString, std::function<void(const XmlElement &)>> m_answers;
    int m_nextId = 0;
};
