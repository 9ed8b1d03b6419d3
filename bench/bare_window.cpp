// The yardstick of bench_startup: a bare Qt window of the app's size with one
// CJK label. Writes "painted" once its first frame has painted, then quits.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

}  // namespace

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
