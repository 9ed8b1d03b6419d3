#pragma once
#include <QString>
#include <functional>

class Button;
class Label;
class QObject;

// Helpers used across the app: sign-out, the signed-in test, the device's
// names, the public-IP lookup, digests and the DES string cipher.
class Common {
public:
    // Signs the member out locally (tokens, member id, owner flag, guid).
    static void loginQuit();
    // Ends the service desk's log-in (a guest's or the last member's), off the main thread.
    static void logOutOfServiceDesk();
    static bool userIsLogin();
    // Signs out, then rebuilds the four-tab root and closes the chat
    // connection (through AppHooks::afterForcedSignOut): what a banned or
    // dropped member's OK does.
    static void forcedSignOut();

    // Short toasts on the window, removed 1.5 s later. The long slot holds
    // the first two, the short slot the last two; a toast shown while its
    // slot is taken replaces the one there and shows its own 1.5 s.
    static void showNoNetWorkView(const QString &text);
    static void showAlert(const QString &text);
    static void showLoginSuccView(const QString &text);
    static void showLoginXmppSuccView(const QString &text);
    static void unShowNoNetWork();
    static void unShowLoginSuccView();

    // Makes a button that takes no touches take them, with the named background.
    static void activateButton(Button *button, const QString &imageName);
    // A white 18-point title label of 120 x 44 for a navigation view.
    static Label *nagationItemTitleView(const QString &text);

    // Model name of the device (the identifier itself when unknown).
    static QString iphoneType();
    static QString iphoneTypeFor(const QString &machineIdentifier);
    // "<system version>+<vendor identifier>"; null without a vendor identifier.
    static QString randomUUID();

    // Looks the public address up through three services in turn, without
    // blocking. The handler gets the address or "123.123.123.123" on the main
    // thread. Nothing runs once `context` is gone.
    static void deviceWANIPAdress(QObject *context, const std::function<void(const QString &)> &handler);
    static const QString &fallbackIp();

    static QString md5(const QString &text);
    // The member's customer-service password: six characters of the md5 of
    // the lower-cased user name, from the position of the setting
    // "customerServicePasswordStart", where the operator's server takes them.
    // A secret: pass it on, never keep, show or log it.
    static QString memberServicePassword(const QString &userName);
    // DES-CBC, key = first 8 bytes of the key text, fixed IV; Base64 out; null on failure.
    static QString encryptUseDES(const QString &text, const QString &key);
    static QString decryptUseDES(const QString &text, const QString &key);
    // DES-CBC with key and IV both the key text's first 8 bytes: type 1 decrypts, any other encrypts.
    static QString encryptWithContent(const QString &text, int type, const QString &key);
};

QString oneDecimalString(double value);
QString twoDecimalString(double value);
