/*
 * Checks how an address is built from user, domain and resource, and how it is cut apart again.
 * `make` answers with an empty optional when a part cannot be used.
 */
#include "platform/chat/ChatAddress.h"

#include <gtest/gtest.h>

#include <QList>

TEST(ChatAddress, PreparesUserPartsAndResources)
{
    struct Case {
        QString user, resource;
        std::optional<QString> address;
    };
    // User parts come out in lower case, so "Trial01" becomes "trial01". A space, `@` or `/` in
    // them gives no address, and neither does an empty user, but an empty resource just leaves out
    // the slash.
    const QList<Case> cases = {
        {QStringLiteral("Trial01"), QStringLiteral("5"), QStringLiteral("trial01@127.0.0.1/5")},
        {QStringLiteral("wx|oAbC"), QStringLiteral("5|kefu"), QStringLiteral("wx|oabc@127.0.0.1/5|kefu")},
        {QStringLiteral("张三"), QStringLiteral("0|kefu"), QStringLiteral("张三@127.0.0.1/0|kefu")},
        {QStringLiteral("a b"), QStringLiteral("5"), std::nullopt},
        {QStringLiteral("a@b"), QStringLiteral("5"), std::nullopt},
        {QStringLiteral("a/b"), QStringLiteral("5"), std::nullopt},
        {QString(), QStringLiteral("5"), std::nullopt},
        {QStringLiteral("a"), QString(), QStringLiteral("a@127.0.0.1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChatAddress::make(c.user, QStringLiteral("127.0.0.1"), c.resource), c.address) << qPrintable(c.user);
    EXPECT_FALSE(ChatAddress::make(QStringLiteral("a"), QString()));
}

TEST(ChatAddress, SplitsAddresses)
{
    EXPECT_EQ(ChatAddress::bare(QStringLiteral("kefu01@10.0.0.8/web")), QStringLiteral("kefu01@10.0.0.8"));
    EXPECT_EQ(ChatAddress::userPart(QStringLiteral("kefu01@10.0.0.8/web")), QStringLiteral("kefu01"));
    // Without an `@` the text is all domain.
    EXPECT_EQ(ChatAddress::userPart(QStringLiteral("10.0.0.8")), QString());
    EXPECT_EQ(ChatAddress::userPart(QString()), QString());
}
