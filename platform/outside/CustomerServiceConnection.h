#pragma once
#include "platform/chat/XmlElement.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/CustomerServiceWire.h"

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
    using Message = CustomerServiceMessage;
    // A send's or a download's outcome: the message as it is now, and an error or a null text.
    using MessageDone = std::function<void(const Message &, const QString &error)>;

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

    // Sends a message or command (an image goes up first); it is delivering
    // once written and delivered on the desk's receipt. `serial` tells this
    // send from an earlier one of the same message.
    void send(const Message &message, quint64 serial, MessageDone done);
    // The send `serial` of `messageId` fails, when it is still under way.
    void failSend(const QString &messageId, quint64 serial, const QString &error);
    // Fetches the attachment (or the thumbnail) into the client's file of it.
    void download(const Message &message, bool thumbnail, MessageDone done);

private:
    void signIn();
    void signedIn();
    void finishSignIn(const QString &error);
    void closed();
    void timedOut();
    // The sign-in under way fails with `error`; a log-in in force connects again later.
    void unreachable(const QString &error = QStringLiteral("server is not reachable"));
    // Lets the stream go: nothing of it reaches this connection any more.
    void dropStream();
    void received(const XmlElement &stanza);
    void receivedMessage(const XmlElement &stanza);
    // Sends an iq; `answer` gets the reply (a result or an error) from the address it was sent to.
    void ask(XmlElement iq, std::function<void(const XmlElement &)> answer);
    QString serviceAddress() const;
    void upload(const QString &messageId);
    void write(const QString &messageId);
    void written(const QString &id);
    void marked(const CustomerServiceWire::Marker &marker);
    // A receipt after the send's time-out: the failed message reached the desk after all.
    void deliveredLate(const QString &messageId);
    void finishSend(const QString &messageId, const QString &error);
    void failSends(const QString &error);

    struct Send {
        Message message;
        quint64 serial = 0;
        MessageDone done;
    };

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
    struct Question {
        QString asked;  // the address the iq went to, the only one whose reply is its answer
        std::function<void(const XmlElement &)> answer;
    };
    QHash<QString, Question> m_answers;  // by iq id
    QHash<QString, Send> m_sends;  // by message id
    int m_nextId = 0;
};
