#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>

class AFHttpRequestManager;
class LoadVeil;
class QObject;

// A GET of the API client for `screen` under a loading overlay of its own,
// which goes when the request ends either way (before `replied` or `failed`
// run) or when the screen goes first. Returns that overlay.
LoadVeil *getUnderOverlay(AFHttpRequestManager &client, QObject *screen, const QString &url,
                          std::function<void(const QJsonObject &reply)> replied, std::function<void()> failed = {});
