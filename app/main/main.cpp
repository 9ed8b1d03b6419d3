/*
 * Runs prepareLaunch before the QApplication exists, then starts the delegate and enters the event
 * loop.
 */
#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char **argv)
{
    AppDelegate::prepareLaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavoran"));
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    return app.exec();
}
