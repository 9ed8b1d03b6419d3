#pragma once
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Refuses every request of a page to the app's resources (qrc:) or to the
// device's files (file:): pictures, scripts, frames, whatever the page asks
// for. The app hands its own scripts to pages as source, never by address.
class LocalSchemeBlocker : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    // Puts one on `profile` unless it has one; it lives as long as the profile.
    static void installOn(QWebEngineProfile &profile);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    explicit LocalSchemeBlocker(QObject *parent) : QWebEngineUrlRequestInterceptor(parent) {}
};
