/*
 * Chooses the size suffix by screen width; widths other than 320 and 375 get "1242x2208".
 */
#include "ui/GuidePicture.h"

#include "platform/views/Screen.h"

QString guidePicture(const QString &prefix)
{
    const qreal width = Screen::width();
    if (width == 320)
        return prefix + QStringLiteral("640x1136");
    if (width == 375)
        return prefix + (Screen::isTallScreen() ? QStringLiteral("1125×2436") : QStringLiteral("750x1334"));
    return prefix + QStringLiteral("1242x2208");
}
