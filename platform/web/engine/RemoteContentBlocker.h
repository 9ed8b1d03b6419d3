#pragma once
#include <QWebEngineUrlRequestInterceptor>

// Lets a page load only what it carries itself (data, blob and about
// addresses); every request to the network or to files is blocked.
class RemoteContentBlocker : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
