#pragma once
#include "platform/outside/CustomerServiceClient.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// What a client's chat manager delegate was told.
struct CustomerServiceRecorder : CustomerServiceClient::ChatManagerDelegate {
    using Message = CustomerServiceClient::Message;
    void messagesDidReceive(const QList<Message> &messages) override
    {
        calls.append(messages.size());
        received += messages;
    }
    void cmdMessagesDidReceive(const QList<Message> &messages) override { commands += messages; }
    void messageStatusDidChange(const Message &message) override { statuses.append(message.status); }
    void messagesDidRead(const QList<Message> &messages) override { read += messages; }
    void messageAttachmentStatusDidChange(const Message &message, const QString &error) override
    {
        attachments.append(message);
        attachmentErrors.append(error);
    }
    QList<int> calls;
    QList<Message> received;
    QList<Message> commands;
    QList<Message::Status> statuses;
    QList<Message> read;
    QList<Message> attachments;
    QStringList attachmentErrors;
};

// The customer-service client against one chat server with its service desk,
// shared by a suite's cases.
class CustomerServiceFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static CustomerServiceClient::Options options();
    // A started client that tells `recorder` what arrives.
    static std::unique_ptr<CustomerServiceClient> started(CustomerServiceRecorder *recorder = nullptr,
                                                          const CustomerServiceClient::Options &with = options());
    static QString unique(const QString &stem);
    // A visitor signed up and logged in.
    static QString loggedIn(CustomerServiceClient &client);
    static ServiceDesk desk() { return ServiceDesk(server->adminPort()); }
    static QJsonObject text(const QString &to, const QString &body, const QString &id = {});

    static ProsodyFixture *server;
};

// The app's one client (CustomerServiceClient::shared()) on the suite's desk,
// as the screens use it.
class SharedCustomerServiceFixture : public CustomerServiceFixture {
protected:
    static void SetUpTestSuite();
    // Starts the app's client again, as the next run of the app does, on the
    // suite's store: a case's own folder goes with the case.
    static void restartClient();

private:
    static QString storeFolder;
};
