// Not a benchmark of its own: the app as bench_startup starts it, built from
// the app's own library alone, so that it maps and links what the shipped
// program does. Launches as app/main/main.cpp does, with its data and caches
// in the folders it is given (`startup_app <data> <caches> <keychain service>`),
// and writes "painted" with its CPU time once its first frame has painted
// (see FirstPaint).
#include "app/AppDelegate.h"
#include "bench/FirstPaint.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: startup_app <data folder> <caches folder> <keychain service>\n");
        return 2;
    }
    AppDelegate::prepareLaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavoran"));
    AppDataFolder::setPath(QString::fromLocal8Bit(argv[1]));
    AppCachesFolder::setPath(QString::fromLocal8Bit(argv[2]));
    Keychain::setService(QString::fromLocal8Bit(argv[3]));
    FirstPaint firstPaint(app);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    return app.exec();
}
