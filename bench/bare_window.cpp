// The yardstick of bench_startup: a bare Qt window of the app's size with one
// CJK label. Writes "painted" with its CPU time once its first frame has
// painted (see FirstPaint).
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    QWidget window;
    window.resize(375, 667);
    QLabel label(QStringLiteral("首页"), &window);
    label.move(20, 20);
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
