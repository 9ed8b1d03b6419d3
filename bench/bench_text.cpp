// The cost of a long text, at n and 10 n characters: a room message of
// emoji names made into the bubble's text, and a one-line label's text cut
// short with an ellipsis. Each grows with the length, not its square: the
// fitted order printed after each pair says which.
#include "platform/views/Font.h"
#include "platform/views/TextFitting.h"
#include "ui/EmojiText.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
