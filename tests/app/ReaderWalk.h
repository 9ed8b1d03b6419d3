#pragma once
#include "tests/fixtures/local/LocalOperator.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>

#include <functional>

class ProsodyFixture;

// The local run as a screen-reader user walks it, on a clock two seconds
// into the issue of 12:00, Beijing time, so that 北京28 is on sale and its
// issue takes bets for the whole walk.
class ReaderWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Presses the button `name` once it shows.
    static void pressWhenShown(const QString &name);
    // Presses what stands in front (a guide, a notice) until `name` shows;
    // `atEach` runs before each of those presses.
    static void pressGuidesUntilShown(const QString &name, QAccessible::Role role,
                                      const std::function<void()> &atEach = {});

    inline static ProsodyFixture *chat = nullptr;
    LocalOperator local;  // answers until the case's server is cleared
};
