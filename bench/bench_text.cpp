// The cost of a long text, at n and 10 n characters: a room message of
// emoji names made into the bubble's text, a one-line label's text cut
// short with an ellipsis, a room bubble of faces or of digits built and
// drawn as the room does, a pop-up's many-line label of one long word
// drawn, and the alert of such a message. Each grows with the length, not its square: the fitted order
// printed after each pair says which.
#include "bench/BenchSupport.h"
#include "Common/MessageModel.h"
#include "chatroom/RowBuilder.h"
#include "chatroom/views/RoomRowView.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TextFitting.h"
#include "platform/views/View.h"
#include "ui/AlertPanel.h"
#include "ui/EmojiText.h"
#include "ui/EmojiTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// `length` characters of the emoji names the bubbles know, one after another.
QString emojiNames(qsizetype length)
{
    const QStringList names = EmojiText::faceMap().keys();
    QString text;
    for (qsizetype i = 0; text.size() < length; ++i)
        text += names.at(i % names.size());
    return text.left(length);
}

void BM_EmojiText(benchmark::State &state)
{
    const QString text = emojiNames(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EmojiText::attributed(text, 13.5));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EmojiText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ElidedLabelText(benchmark::State &state)
{
    const AttributedString text(QString(state.range(0), QChar(u'告')), {.font = Font::system(14)});
    TextLayout::Options options;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFitting::elided(text, 300, Qt::ElideRight, options));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ElidedLabelText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

constexpr qreal kScreenWidth = 375;
const QSize kScreen(375, 667);

// The top of `view` as it shows on a phone's screen.
void drawScreenful(QWidget &view)
{
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(QRect(QPoint(), kScreen)));
}

// A member's room message of `text`: its row built and the row drawn.
void roomBubble(benchmark::State &state, const QString &text)
{
    const EmojiTextMeasurer measurer;
    const RowBuilder builder(measurer, kScreenWidth, 1);
    for (auto _ : state) {
        RoomRowView view(builder.bubbleView(text, false, MessageModel(), QStringLiteral("1")), kScreenWidth, {});
        drawScreenful(view);
    }
    state.SetComplexityN(state.range(0));
}

// `count` face names, one after another.
void BM_FaceBubble(benchmark::State &state)
{
    const QStringList names = EmojiText::faceMap().keys();
    QString text;
    for (qsizetype i = 0; i < state.range(0); ++i)
        text += names.at(i % names.size());
    roomBubble(state, text);
}
BENCHMARK(BM_FaceBubble)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DigitBubble(benchmark::State &state)
{
    QString text;
    for (qsizetype i = 0; i < state.range(0); ++i)
        text += QChar(char16_t(u'0' + i % 10));
    roomBubble(state, text);
}
BENCHMARK(BM_DigitBubble)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A pop-up's message label, as many lines as its bounds hold, drawn once with one unbroken word.
void BM_LongWordLabel(benchmark::State &state)
{
    const QString text(state.range(0), QChar(u'a'));
    for (auto _ : state) {
        Label label(QRectF(0, 0, 260, 400));
        label.setFont(Font::system(15));
        label.setNumberOfLines(0);
        label.setText(text);
        drawScreenful(label);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordLabel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// The alert of a server's message of one unbroken word: its panel laid out and the screen drawn.
void BM_MessageAlert(benchmark::State &state)
{
    const AttributedString message(QString(state.range(0), QChar(u'a')));
    for (auto _ : state) {
        View screen(QRectF(QPointF(), kScreen));
        AlertPanels::message(&screen, QStringLiteral("温馨提示"), message, QString(), false);
        drawScreenful(screen);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MessageAlert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char **argv)
{
    bench::Application<QApplication> app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
