#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char **argv)
{
    AppDelegate::prepareLaunch();
    // The web engine, loaded with the first web view, shares this process's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavoran"));
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    return app.exec();
}
