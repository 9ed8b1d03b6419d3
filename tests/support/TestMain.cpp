/*
 * Starts the test program: crash reports and the environment functions first, then the Qt
 * application, then the cases with FreshStart listening.
 */
#include "platform/core/EventDispatcher.h"
#include "tests/support/CrashReport.h"
#include "tests/support/FreshStart.h"
#include "tests/support/SafeEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    reportCrashes();
    safe_environment::install();
    // Read when QApplication is built, so it is set before; a platform already chosen is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    EventDispatcher::chooseQtsOwn();  // the app's loop
    QApplication app(argc, argv);
    QTemporaryDir data;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart(data.path()));
    return RUN_ALL_TESTS();
}
