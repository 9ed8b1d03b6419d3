#include "platform/core/Crypto.h"
#include "platform/core/Keychain.h"
#include "platform/core/LazyLibrary.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <gcrypt.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

namespace {

constexpr int cipherThreads = 3;
constexpr int keychainThreads = 2;

bool cipherRoundTrips()
{
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray iv = QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    const auto enciphered = Crypto::cbc(Crypto::Cipher::Aes128, Crypto::Direction::Encrypt, key, iv, "127.0.0.1");
    return enciphered
           && Crypto::cbc(Crypto::Cipher::Aes128, Crypto::Direction::Decrypt, key, iv, *enciphered) == "127.0.0.1";
}

bool keychainRoundTrips(int thread)
{
    const QString account = QStringLiteral("started-together-%1").arg(thread);
    const QString secret = QStringLiteral("s-%1").arg(thread);
    return Keychain::setPassword(account, secret) && Keychain::password(account) == secret
           && Keychain::remove(account) && !Keychain::password(account);
}

// Waits until someone in the process has begun to start the crypto library
// (asking does not start it); false at the deadline.
bool waitForTheLibrarysStart()
{
    static LazyLibrary library("gcrypt", 20);
    static const auto control = library.function<decltype(&::gcry_control)>("gcry_control");
    QElapsedTimer waited;
    waited.start();
    while (control && control(GCRYCTL_ANY_INITIALIZATION_P) == 0) {
        if (waited.elapsed() > 15000)
            return false;
        std::this_thread::yield();
    }
    return control != nullptr;
}

// In a process that has used neither: keychain items on some threads and,
// the moment the keychain's side begins to start the crypto library they
// share, ciphers on others, each checked.
[[noreturn]] void startCiphersAndKeychainTogether()
{
    std::latch released(cipherThreads + keychainThreads);
    std::atomic<int> cipherFaults{0};
    std::atomic<int> keychainFaults{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < cipherThreads; ++i) {
        threads.emplace_back([&] {
            released.arrive_and_wait();
            if (!waitForTheLibrarysStart() || !cipherRoundTrips())
                ++cipherFaults;
        });
    }
    for (int i = 0; i < keychainThreads; ++i) {
        threads.emplace_back([&, i] {
            released.arrive_and_wait();
            if (!keychainRoundTrips(i))
                ++keychainFaults;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const bool sound = cipherFaults == 0 && keychainFaults == 0;
    if (!sound)
        std::fprintf(stderr, "failed: %d cipher threads, %d keychain threads\n", cipherFaults.load(), keychainFaults.load());
    std::_Exit(sound ? 0 : 1);
}

}  // namespace

// The secret store's library and the ciphers share one crypto library, which
// two threads must not start at once. Each round is a process of its own,
// where the library has not started.
TEST(CryptoLibraryStart, CiphersAndKeychainItemsWorkWhenStartedOnSeveralThreadsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int round = 0; round < 8; ++round)
        EXPECT_EXIT(startCiphersAndKeychainTogether(), ::testing::ExitedWithCode(0), "") << "round " << round;
}
