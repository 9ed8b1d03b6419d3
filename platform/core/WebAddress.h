#pragma once
#include <QUrl>

// An http or https address with a host: the only ones the app loads or opens.
inline bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
