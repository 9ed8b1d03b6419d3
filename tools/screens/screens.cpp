// Writes a picture of each pop-up in shots() to a folder, for people to look at:
//   screens <folder> [name...]
// Without names it writes every one, each in a process of its own, so that
// no pop-up of one shows in the next. A new one is one line in shots().
#include "platform/core/AppDataFolder.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "ui/CommodityInfoView.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

struct Shot {
    const char *name;
    // Puts the screen up on `screen`, the window's root screen.
    std::function<void(ViewController &screen)> show;
};

CustomAlertView *alert() { return CustomAlertView::sharedAlert(); }

const std::vector<Shot> &shots()
{
    static const std::vector<Shot> all = {
        {"alert", [](ViewController &) { alert()->alertViewWithTitle("提示", "服务器连接失败，请重新连接", nullptr); }},
        {"notice_alert",
         [](ViewController &) {
             alert()->alertnoticeViewWithTitle("公告", "系统维护通知", "今晚 23:00 至 24:00 系统维护，期间暂停投注。",
                                               "2024-01-01 ", nullptr);
         }},
        {"dropped_notice", [](ViewController &) { alert()->droppedNotice(); }},
        {"follow_card",
         [](ViewController &) { alert()->followWithModel({"老王", "24@大@100@5@1.98@12"}, nullptr); }},
        {"download_prompt", [](ViewController &) { alert()->urlDownViewclickOkBlock(nullptr); }},
        {"update_prompt", [](ViewController &) { alert()->updateversionsclickOkBlock(nullptr); }},
        {"nickname_card", [](ViewController &) { alert()->gegnxinNicknameWith({}, nullptr); }},
        {"loading_overlay",
         [](ViewController &) {
             LoadVeil::instance()->setGifWithImageName(QStringLiteral("load.gif"));
             LoadVeil::instance()->show();
         }},
        {"commodity_info",
         [](ViewController &screen) {
             for (int item = 0; item < 4; ++item)
                 screen.view()->addSubview(new CommodityInfoView(QRectF(10, 20 + item * 90, 355, 80), item));
         }},
    };
    return all;
}

const Shot *shotNamed(const QString &name)
{
    for (const Shot &shot : shots())
        if (name == QLatin1String(shot.name))
            return &shot;
    return nullptr;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows one screen on a white root screen and saves the window's picture.
bool save(const Shot &shot, const QDir &folder)
{
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    UserDefaults::standard().reload();
    Animation::setInstant(true);
    auto *screen = new ViewController;
    screen->view()->setBackgroundColor(Color::white());
    Window::key()->setRootViewController(screen);
    Window::key()->show();
    shot.show(*screen);
    // Pictures loaded from the resources arrive on later turns of the loop.
    runEvents(200);
    const QString path = folder.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
    if (!Window::key()->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// Runs this program once for each of `names`.
int saveEach(const QString &program, const QString &folder, const QStringList &names)
{
    int failures = 0;
    for (const QString &name : names) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(program, {folder, name});
        if (!one.waitForFinished(60000) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0) {
            QTextStream(stderr) << "no picture of " << name << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Without names, or with several, each screen is saved by a process of its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        QTextStream(stderr) << "usage: screens <folder> [name...]\n";
        return 2;
    }
    const QDir folder(arguments.first());
    if (!QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "cannot make the folder " << folder.path() << '\n';
        return 1;
    }
    QStringList names = arguments.mid(1);
    if (names.isEmpty())
        for (const Shot &shot : shots())
            names << QString::fromLatin1(shot.name);
    if (names.size() > 1 || arguments.size() == 1)
        return saveEach(app.applicationFilePath(), folder.path(), names);
    const Shot *shot = shotNamed(names.first());
    if (!shot) {
        QTextStream(stderr) << "no screen named " << names.first() << '\n';
        return 2;
    }
    return save(*shot, folder) ? 0 : 1;
}
