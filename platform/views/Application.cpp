/*
 * Hands addresses to the desktop or to replacement functions, and keeps the badge count that the
 * window titles show. The replacements and the count are process-wide state, so a replacement
 * stays in force until another or an empty function is set.
 */
#include "platform/views/Application.h"

#include "platform/views/Window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStringList>

namespace {

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> replaced;
    return replaced;
}

std::function<bool(const QUrl &)> &canOpenAnswer()
{
    static std::function<bool(const QUrl &)> replaced;
    return replaced;
}

int badgeNumber = 0;

}  // namespace

namespace Application {

void openURL(const QUrl &url)
{
    if (opener())
        opener()(url);
    else if (!QDesktopServices::openUrl(url))
        qWarning("could not open %s", qPrintable(url.toDisplayString(QUrl::RemoveQuery)));
}

bool canOpenURL(const QUrl &url)
{
    if (canOpenAnswer())
        return canOpenAnswer()(url);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    // An address without a scheme, such as a bare host name, is refused.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

void setURLOpener(std::function<void(const QUrl &)> replacement) { opener() = std::move(replacement); }

void setCanOpenURL(std::function<bool(const QUrl &)> answer) { canOpenAnswer() = std::move(answer); }

int applicationIconBadgeNumber() { return badgeNumber; }

void setApplicationIconBadgeNumber(int number)
{
    badgeNumber = number;
    // Only windows that exist now are retitled; this loop does not reach one created later.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(widget))
            window->setWindowTitle(windowTitle());
}

QString windowTitle()
{
    const QString name = QStringLiteral("Tavoran");
    // A count of 0 or below gives the plain name.
    return badgeNumber > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(badgeNumber) : name;
}

}  // namespace Application
