// A table of 10,000 rows of varying heights, offscreen: the cost of one
// scroll step and of appending one row.
#include "bench/BenchSupport.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kRows = 10000;

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = kRows;

    int numberOfRows(TableView &, int) override { return count; }
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override
    {
        TableViewCell *cell = table.dequeueReusableCell(QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(indexPath.row));
        return cell;
    }
    qreal heightForRow(TableView &, const IndexPath &indexPath) override { return 44 + (indexPath.row * 7) % 50; }
};

// A shown window holding the table, filled with kRows rows.
struct Fixture {
    Fixture()
    {
        window.makeKeyAndVisible();
        table = new TableView(window.bounds());
        table->registerCell(QStringLiteral("row"), [] { return new TableViewCell(QStringLiteral("row")); });
        window.addSubview(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        QApplication::processEvents();
    }

    Window window;
    TableView *table;
    Rows rows;
};

// Moves the table by `step` points, wrapping at the end.
void scrollBy(TableView &table, qreal step)
{
    qreal y = table.contentOffset().y() + step;
    if (y > table.maximumContentOffset().y())
        y = 0;
    table.setContentOffset(QPointF(0, y));
}

void BM_ScrollStep(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state)
        scrollBy(*fixture.table, 20);
    state.counters["cells"] = double(fixture.table->visibleCells().size());
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

// The same step with the window painted, as a frame on screen costs.
void BM_ScrollStepPainted(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        scrollBy(*fixture.table, 20);
        fixture.window.repaint();
    }
}
BENCHMARK(BM_ScrollStepPainted)->Unit(benchmark::kMicrosecond);

void BM_AppendRow(benchmark::State &state)
{
    Fixture fixture;
    fixture.table->scrollToRow({0, kRows - 1}, TableView::ScrollPosition::Bottom, false);
    for (auto _ : state) {
        ++fixture.rows.count;
        fixture.table->insertRows({{0, fixture.rows.count - 1}});
    }
    state.counters["rows"] = fixture.table->numberOfRows(0);
}
// A fixed count keeps the table near 10,000 rows.
BENCHMARK(BM_AppendRow)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    bench::Application<QApplication> app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
