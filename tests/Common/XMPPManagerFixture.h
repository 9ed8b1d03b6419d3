#pragma once
#include "Common/XMPPManager.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

// The chat connection's cases against one prosody server for their suite:
// each case starts signed out, with no receivers and no hooks.
class XMPPManagerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static XMPPManager *chat() { return XMPPManager::sharedManager(); }

    // A unique account, signed in as the member record's user.
    static QString member(const QString &stem, const ProsodyFixture::Member &profile = {});

    // Attributes of a one-to-one message from the desk's agent (the built-in setting's kefu01).
    static QVariantMap fromTheDesk(QVariantMap attrs = {{QStringLiteral("messagedirect"), QStringLiteral("2")}});

    // The app's connect deadline; cases that shorten it leave it as they found it.
    static constexpr int appConnectTimeoutMs = 30000;
    static ProsodyFixture *server;
    // The context of the callbacks that a case gives.
    QObject owner;
};
