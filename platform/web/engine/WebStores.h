#pragma once
#include <QString>

class QWebEngineProfile;

// The engine's profile of a store of cookies, cache and storage, made on
// first use and kept in memory for the run; the empty name is the default.
QWebEngineProfile *webStoreNamed(const QString &name);
