// The yardstick of bench_startup: a bare Qt window of the app's size that
// draws the four tab names in Chinese along its foot. Writes "painted" with
// its CPU time once its first frame has painted (see FirstPaint).
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint firstPaint(app);
    QWidget window;
    window.resize(375, 667);
    auto *tabs = new QHBoxLayout(&window);
    for (const QString &name : {QStringLiteral("首页"), QStringLiteral("充值"), QStringLiteral("动态"), QStringLiteral("我的")}) {
        auto *label = new QLabel(name);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        tabs->addWidget(label);
    }
    window.show();
    return app.exec();
}
