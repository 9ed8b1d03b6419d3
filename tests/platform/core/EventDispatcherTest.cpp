/*
 * Checks which event loop the tests' application runs and how chooseQtsOwn() treats QT_NO_GLIB.
 * The variable belongs to the whole process, so the second test saves it, tries three starting
 * states and puts it back.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <optional>

namespace {

// The tests' application object, made as the app makes its own, runs Qt's loop.
TEST(EventDispatcher, TheApplicationRunsQtsOwnLoop)
{
    const QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_FALSE(dispatcher->inherits("QEventDispatcherGlib"));
    EXPECT_TRUE(dispatcher->inherits("QEventDispatcherUNIX"));
}

TEST(EventDispatcher, AChoiceAlreadyInTheEnvironmentStands)
{
    // An optional keeps an unset variable apart from one set to nothing, which must be restored
    // differently.
    const std::optional<QByteArray> kept =
        qEnvironmentVariableIsSet("QT_NO_GLIB") ? std::optional(qgetenv("QT_NO_GLIB")) : std::nullopt;
    // An unset variable becomes "1", while one that is set stays as it is, even when empty.
    const struct {
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {{std::nullopt, "1"}, {QByteArray(""), ""}, {QByteArray("yes"), "yes"}};
    for (const auto &c : cases) {
        if (c.before)
            qputenv("QT_NO_GLIB", *c.before);
        else
            qunsetenv("QT_NO_GLIB");
        EventDispatcher::chooseQtsOwn();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
        EXPECT_EQ(qgetenv("QT_NO_GLIB"), c.after) << c.before.value_or("unset").constData();
    }
    if (kept)
        qputenv("QT_NO_GLIB", *kept);
    else
        qunsetenv("QT_NO_GLIB");
}

}  // namespace
