#pragma once
#include <QString>

// The name of a full-screen guide picture: `prefix` followed by the size
// of the screen it was drawn for.
QString guidePicture(const QString &prefix);
