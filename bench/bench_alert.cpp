// A server's text of 1 MB in the app's alert, beside a short one as its
// reference: the alert asked for, slid in and its screen drawn, then scrolled
// down a screenful at a time for ten screens, and closed. Pairs of rounds in
// turns, the reference first in one pair and second in the next; prints the
// main thread's longest pause (and its own CPU in its busiest pause) of each,
// and the median of the pairs' ratios, then the same text once in a notice
// and in a recharge alert, in lines that begin "alert:".
#include "bench/BenchSupport.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "ui/CustomAlertView.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int pairCount() { return bench::size(5, 1); }

// About `bytes` of UTF-8: a notice's sentences, one after another.
QString serverText(qsizetype bytes)
{
    const QString sentence = QStringLiteral("尊敬的会员，系统将于今晚 23:55 进行维护 (maintenance, order 20260101-0001)，"
                                            "请您提前安排。Please withdraw before the break. ");
    const qsizetype sentenceBytes = sentence.toUtf8().size();
    QString text;
    text.reserve(bytes / sentenceBytes * sentence.size() + sentence.size());
    for (qsizetype written = 0; written < bytes; written += sentenceBytes)
        text += sentence;
    return text;
}

// Draws the screen as the window shows it.
void drawScreen()
{
    QImage image(Window::key()->size(), QImage::Format_ARGB32_Premultiplied);
    Window::key()->render(&image);
}

// The scroll view the alert's panel stands in, if it scrolls.
ScrollView *alertScroll()
{
    for (View *view = CustomAlertView::sharedAlert()->tishiImag(); view; view = view->superview())
        if (auto *scroll = qobject_cast<ScrollView *>(view))
            return scroll;
    return nullptr;
}

enum class Form { Message, Notice, Recharge };

void ask(Form form, const QString &text)
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    switch (form) {
    case Form::Message:
        return alert->alertViewWithTitle(QStringLiteral("温馨提示"), text, nullptr);
    case Form::Notice:
        return alert->alertnoticeViewWithTitle(QStringLiteral("公告"), QStringLiteral("维护通知"), text,
                                               QStringLiteral("2026-01-01 "), nullptr);
    case Form::Recharge:
        return alert->yuebuzuViewWithTitle(QStringLiteral("提示"), text, nullptr);
    }
}

// The longest pause from asking for the alert of `text` until it has closed again.
bench::Pause alertRound(const QString &text, Form form = Form::Message)
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    bench::Watchdog watchdog;
    QMetaObject::invokeMethod(alert, [form, text] { ask(form, text); }, Qt::QueuedConnection);
    bench::waitMs("alert", "the alert to slide in", [alert] { return alert->blackView() && alert->frame() == Screen::bounds(); });
    drawScreen();
    if (ScrollView *scroll = alertScroll()) {
        for (int screen = 0; screen < 10; ++screen) {
            QMetaObject::invokeMethod(scroll, [scroll] {
                const QPointF next = scroll->contentOffset() + QPointF(0, scroll->frame().height());
                scroll->setContentOffset(QPointF(0, std::min(next.y(), scroll->maximumContentOffset().y())));
                drawScreen();
            }, Qt::QueuedConnection);
            bench::runFor(20);
        }
    }
    const QPointer<View> shown = alert->blackView();
    alert->DetermineTishi();
    bench::waitMs("alert", "the alert to close", [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown.isNull();
    });
    return watchdog.longest();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const std::vector<bench::Pause> &rounds)
{
    bench::Pause worst;
    for (const bench::Pause &round : rounds)
        worst = {std::max(worst.wallMs, round.wallMs), std::max(worst.cpuMs, round.cpuMs)};
    std::printf("alert: longest main-thread pause %s %s (worst of %d rounds)\n", worst.text().c_str(), what,
                int(rounds.size()));
}

// The median of the pairs' ratios of `figure` to its reference.
void reportRatio(const char *what, const std::vector<bench::Pause> &figure, const std::vector<bench::Pause> &reference,
                 double bench::Pause::*part)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < figure.size(); ++i)
        ratios.push_back(figure[i].*part / reference[i].*part);
    std::printf("alert: %s %.2f (median of %d pairs, %.2f to %.2f)\n", what, median(ratios), int(ratios.size()),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::Application<QApplication> app(argc, argv);
    Window::key()->setRootViewController(new ViewController);
    Window::key()->makeKeyAndVisible();
    bench::runFor(300);

    const QString shortText = QStringLiteral("您的余额不足，请前往充值。");
    const QString longText = serverText(1 << 20);
    std::vector<bench::Pause> reference, figure;
    for (int pair = 0; pair < pairCount(); ++pair) {
        const bool referenceFirst = pair % 2 == 0;
        for (const bool isReference : {referenceFirst, !referenceFirst})
            (isReference ? reference : figure).push_back(alertRound(isReference ? shortText : longText));
    }
    report("for a short text (reference)", reference);
    report(qPrintable(QStringLiteral("for a text of %1 characters (1 MB)").arg(longText.size())), figure);
    reportRatio("longest pause of 1 MB, of a short text's:", figure, reference, &bench::Pause::wallMs);
    reportRatio("the main thread's CPU in it, of a short text's:", figure, reference, &bench::Pause::cpuMs);
    // The same text in the other forms that show a server's text, once each.
    report("for the same text in a notice", {alertRound(longText, Form::Notice)});
    report("for the same text in a recharge alert", {alertRound(longText, Form::Recharge)});
    return 0;
}
