/*
 * Each call builds a new page owned by the caller; none is kept.
 */
#include "platform/web/engine/EnginePlugin.h"

#include "platform/web/engine/EngineWebPage.h"

std::unique_ptr<WebPage> EnginePlugin::createPage(QWidget &parent, WebPageClient &client, WebStore store)
{
    return std::make_unique<EngineWebPage>(parent, client, store);
}
