#pragma once
#include "platform/web/WebEngine.h"

#include <QObject>

// The module's entry: makes pages over Qt WebEngine.
class EnginePlugin : public QObject, public WebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVORAN_WEB_ENGINE_IID)
    Q_INTERFACES(WebEngine)
public:
    std::unique_ptr<WebPage> createPage(QWidget &parent, WebPageClient &client, WebStore store) override;
};
