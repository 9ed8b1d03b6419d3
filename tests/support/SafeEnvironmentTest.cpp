#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <cstdlib>
#include <thread>

// Threads that read the environment while a case adds to it and removes
// from it read it whole: the C library's setenv, which frees the array they
// walk as it grows, ends this process nearly every run.
TEST(SafeEnvironment, ReadersBesideACasesChangesReadItWhole)
{
    std::atomic<bool> done{false};
    std::atomic<long> found{0};
    auto read = [&] {
        while (!done)
            if (std::getenv("PATH"))  // as GIO and gettext read it: no lock of Qt's
                ++found;
    };
    std::thread first(read), second(read);
    constexpr int names = 2000;
    for (int i = 0; i < names; ++i)
        qputenv(QByteArray("TAVORAN_SAFE_ENVIRONMENT_") + QByteArray::number(i), QByteArray::number(i));
    done = true;
    first.join();
    second.join();

    EXPECT_GT(found, 0);
    for (int i = 0; i < names; i += 499)
        EXPECT_EQ(qgetenv(QByteArray("TAVORAN_SAFE_ENVIRONMENT_") + QByteArray::number(i)), QByteArray::number(i));
    for (int i = 0; i < names; ++i)
        qunsetenv(QByteArray("TAVORAN_SAFE_ENVIRONMENT_") + QByteArray::number(i));
    EXPECT_FALSE(qEnvironmentVariableIsSet("TAVORAN_SAFE_ENVIRONMENT_0"));
}
