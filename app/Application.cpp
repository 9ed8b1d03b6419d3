/*
 * Hands a URL to the replacement held in one function-local static, or to the desktop services
 * while that is empty; a failed desktop open is logged without the URL's query.
 */
#include "app/Application.h"

#include <QDesktopServices>

namespace {

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> replaced;
    return replaced;
}

}  // namespace

namespace Application {

void openURL(const QUrl &url)
{
    if (opener())
        opener()(url);
    else if (!QDesktopServices::openUrl(url))
        qWarning("could not open %s", qPrintable(url.toDisplayString(QUrl::RemoveQuery)));
}

void setURLOpener(std::function<void(const QUrl &)> replacement) { opener() = std::move(replacement); }

}  // namespace Application
