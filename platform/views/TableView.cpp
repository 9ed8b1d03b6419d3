/*
 * Gives cells to just the rows in view, using row heights stored per section. reloadData asks the
 * data source and delegate for counts, heights and section views, placeSections turns them into
 * positions and the content size, and layoutVisibleRows finds the rows in view and has the cell
 * pool fill them. Row changes edit the stored heights first, then repeat the last two steps in
 * that order, because the row search reads the tops placeSections writes. Until m_loaded is set
 * layoutVisibleRows does nothing, and m_updates puts layout off between beginUpdates and
 * endUpdates.
 */
#include "platform/views/TableView.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/TapGesture.h"

#include <QHash>
#include <QPointer>
#include <algorithm>

namespace {

// Arriving, leaving and moving cells share this duration, so a gap closes in step with the row
// that leaves it.
constexpr double kRowSlideSeconds = 0.3;

}  // namespace

qreal TableViewDelegate::heightForRow(TableView &table, const IndexPath &) { return table.rowHeight(); }

TableView::TableView(const QRectF &frame, QWidget *parent)
    : ScrollView(frame, parent), m_separatorColor(Color::rgb(224, 224, 224)), m_tap(new TapGesture)
{
    setBackgroundColor(Qt::white);
    m_tap->setCancelsTouchesInView(false);
    m_tap->setAction([this](GestureRecognizer &) { rowTapped(); });
    addGestureRecognizer(m_tap);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // The load waits for the next layout, so setting the data source and the delegate together
    // loads once. Until then layoutVisibleRows returns early and does not ask the new source for
    // rows counted from the old one.
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_delegate = delegate;
    setScrollDelegate(delegate);
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    layoutVisibleRows();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    layoutVisibleRows();
}

void TableView::setTableHeaderView(View *view) { replaceTableView(m_tableHeader, view); }

void TableView::setTableFooterView(View *view) { replaceTableView(m_tableFooter, view); }

// `slot` is m_tableHeader or m_tableFooter itself, so assigning it changes the member. Passing the
// view already there keeps it, and passing null removes it. The sections are placed again because
// the header's height shifts them.
void TableView::replaceTableView(QPointer<View> &slot, View *view)
{
    if (slot && slot != view)
        slot->deleteLater();
    slot = view;
    if (view)
        contentView()->addSubview(view);
    placeSections();
    layoutVisibleRows();
}

void TableView::registerCell(const QString &identifier, std::function<TableViewCell *()> factory)
{
    m_cells.registerFactory(identifier, std::move(factory));
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier) { return m_cells.dequeue(identifier); }

bool TableView::isValid(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < numberOfSections() && indexPath.row >= 0
        && indexPath.row < numberOfRows(indexPath.section);
}

int TableView::numberOfRows(int section) const
{
    return section >= 0 && section < numberOfSections() ? int(m_sections[section].heights.size()) : 0;
}

qreal TableView::askHeight(const IndexPath &indexPath)
{
    // A negative height counts as 0: the binary searches over `tops` need values that do not
    // decrease.
    return qMax<qreal>(0, m_delegate ? m_delegate->heightForRow(*this, indexPath) : m_rowHeight);
}

void TableView::loadSection(int index)
{
    Section &section = m_sections[index];
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(*this, index)) : 0;
    section.heights.resize(rows);
    for (int row = 0; row < rows; ++row)
        section.heights[row] = askHeight({index, row});
    section.headerHeight = m_delegate ? qMax<qreal>(0, m_delegate->heightForHeader(*this, index)) : 0;
    section.footerHeight = m_delegate ? qMax<qreal>(0, m_delegate->heightForFooter(*this, index)) : 0;
    if (section.header)
        section.header->deleteLater();
    if (section.footer)
        section.footer->deleteLater();
    // A view is asked for only where its height is above 0, so a delegate that overrides
    // viewForHeader but not heightForHeader gets no header.
    section.header = m_delegate && section.headerHeight > 0 ? m_delegate->viewForHeader(*this, index) : nullptr;
    section.footer = m_delegate && section.footerHeight > 0 ? m_delegate->viewForFooter(*this, index) : nullptr;
    for (View *view : {section.header.data(), section.footer.data()})
        if (view)
            contentView()->addSubview(view);
}

void TableView::reloadData()
{
    // Set before the layout at the end, which would otherwise return at once and leave the table
    // without cells.
    m_loaded = true;
    m_cells.recycleAll();
    // After a load the same path may stand for another row, so the selection is dropped.
    m_selected.reset();
    for (Section &section : m_sections) {
        if (section.header)
            section.header->deleteLater();
        if (section.footer)
            section.footer->deleteLater();
    }
    m_sections.clear();
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfSections(*this)) : 0;
    m_sections.resize(count);
    for (int index = 0; index < count; ++index)
        loadSection(index);
    placeSections();
    layoutVisibleRows();
}

// Stacks the table header, the sections and the table footer downwards from y = 0. For a section
// at 0 with a header of 30 and rows of 44 and 60, `tops` becomes 0 and 44, rowsHeight is 104 and
// the section footer goes to y = 134.
void TableView::placeSections()
{
    qreal y = 0;
    if (m_tableHeader) {
        // The view keeps its own height and takes the table's width; the table footer is treated
        // alike.
        m_tableHeader->setFrame(QRectF(0, 0, bounds().width(), m_tableHeader->frame().height()));
        y = m_tableHeader->frame().height();
    }
    for (Section &section : m_sections) {
        section.top = y;
        section.tops.resize(section.heights.size());
        qreal rowY = 0;
        for (size_t row = 0; row < section.heights.size(); ++row) {
            section.tops[row] = rowY;
            rowY += section.heights[row];
        }
        section.rowsHeight = rowY;
        if (section.header)
            section.header->setFrame(QRectF(0, section.top, bounds().width(), section.headerHeight));
        if (section.footer)
            section.footer->setFrame(QRectF(0, section.rowsTop() + section.rowsHeight, bounds().width(), section.footerHeight));
        y = section.bottom();
    }
    if (m_tableFooter) {
        m_tableFooter->setFrame(QRectF(0, y, bounds().width(), m_tableFooter->frame().height()));
        y += m_tableFooter->frame().height();
    }
    setContentSize(QSizeF(bounds().width(), y));
}

QRectF TableView::rectForRow(const IndexPath &indexPath) const
{
    if (!isValid(indexPath))
        return {};
    const Section &section = m_sections[indexPath.section];
    return QRectF(0, section.rowsTop() + section.tops[indexPath.row], bounds().width(), section.heights[indexPath.row]);
}

std::optional<IndexPath> TableView::indexPathForRow(const QPointF &point) const
{
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section &section = m_sections[s];
        const qreal y = point.y() - section.rowsTop();
        if (y < 0 || y >= section.rowsHeight)
            continue;
        // The row is the last one whose top is not below y. With heights 44, 0 and 44 the tops are
        // 0, 44 and 44; for y = 50 the search ends at index 3, giving row 2, so the empty row 1 is
        // passed over. Points on section headers and footers were skipped above.
        const auto after = std::upper_bound(section.tops.begin(), section.tops.end(), y);
        const int row = int(after - section.tops.begin()) - 1;
        if (row >= 0 && section.heights[row] > 0)
            return IndexPath{s, row};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const { return m_cells.indexPathOf(cell); }

TableViewCell *TableView::cellForRow(const IndexPath &indexPath) const { return m_cells.visible(indexPath); }

QList<TableViewCell *> TableView::visibleCells() const { return m_cells.visibleCells(); }

QList<IndexPath> TableView::indexPathsForVisibleRows() const { return m_cells.visibleIndexPaths(); }

void TableView::layoutVisibleRows()
{
    // Asking for cells and laying them out runs code that may lead back here. Such a nested call
    // is dropped, not queued, so the pool is not changed while it is filling rows.
    if (!m_loaded || m_laying)
        return;
    m_laying = true;
    const QRectF shown = visibleContentRect();
    std::vector<IndexPath> needed;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section &section = m_sections[s];
        const qreal from = shown.top() - section.rowsTop();
        const qreal to = shown.bottom() - section.rowsTop();
        if (to <= 0 || from >= section.rowsHeight)
            continue;
        // Starts at the row that holds the upper edge. With rows of 44, `from` 100 and `to` 300,
        // the search gives index 3, so row 2 (88 to 132) comes first, and the loop stops before
        // row 7, whose top is 308. A section that starts below the upper edge has a negative
        // `from`, hence the qMax.
        auto first = std::upper_bound(section.tops.begin(), section.tops.end(), from);
        int row = qMax(0, int(first - section.tops.begin()) - 1);
        for (; row < int(section.heights.size()) && section.tops[row] < to; ++row)
            if (section.heights[row] > 0)
                needed.push_back({s, row});
    }
    // An invalid colour makes showSeparator hide the line.
    const QColor separator = m_separatorStyle == SeparatorStyle::SingleLine ? m_separatorColor : QColor();
    m_cells.show(
        needed,
        [this](const IndexPath &indexPath) { return m_dataSource ? m_dataSource->cellForRow(*this, indexPath) : nullptr; },
        [&](TableViewCell *cell, const IndexPath &indexPath, bool added) {
            if (added) {
                if (cell->parentWidget() != contentView())
                    contentView()->addSubview(cell);
                // A reused cell may still carry the state of its former row. Cells that stay
                // visible are updated by selectRow and deselectRow instead.
                cell->setSelected(m_selected == indexPath);
            }
            const QSizeF size = cell->frame().size();
            cell->setFrame(rectForRow(indexPath));
            cell->showSeparator(separator);
            cell->setHidden(false);
            // A cell handed out is laid out in the frame it now has.
            if (added || cell->frame().size() != size)
                cell->layoutIfNeeded();
        });
    m_laying = false;
}

void TableView::reloadRows(const QList<IndexPath> &rows)
{
    if (!m_loaded)
        return reloadData();
    for (const IndexPath &indexPath : rows) {
        if (!isValid(indexPath))
            continue;
        m_sections[indexPath.section].heights[indexPath.row] = askHeight(indexPath);
        // With its cell back in the pool the row counts as lacking one, so the layout below asks
        // the data source for it again. The selection stays, as m_selected is applied to the added
        // cell.
        m_cells.recycle(indexPath);
    }
    placeSections();
    layoutVisibleRows();
}

void TableView::shiftRows(int section, int row, int by)
{
    m_cells.shift(section, row, by);
    if (m_selected && m_selected->section == section && m_selected->row >= row)
        m_selected->row += by;
}

void TableView::insertRows(const QList<IndexPath> &rows, RowAnimation animation)
{
    if (!m_loaded)
        return reloadData();
    QList<IndexPath> sorted = rows;
    // Ascending order lets the paths be read as positions after the whole change: inserting rows 1
    // and 2 puts in 1 first, and 2 is then checked against and placed in the list that already has
    // it.
    std::sort(sorted.begin(), sorted.end());
    for (const IndexPath &indexPath : sorted) {
        // A row equal to the current count is accepted, which appends to the section.
        if (indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0
            || indexPath.row > numberOfRows(indexPath.section))
            return reloadData();
        shiftRows(indexPath.section, indexPath.row, 1);
        auto &heights = m_sections[indexPath.section].heights;
        heights.insert(heights.begin() + indexPath.row, askHeight(indexPath));
    }
    // A data source that disagrees with the change is read again whole.
    for (int s = 0; s < numberOfSections(); ++s)
        if (m_dataSource && m_dataSource->numberOfRows(*this, s) != numberOfRows(s))
            return reloadData();
    if (deferLayout(animation))
        return;
    // The pool has new paths by now, but the frames are still the old ones until layoutVisibleRows
    // runs, so they must be read here.
    const QHash<TableViewCell *, QRectF> shownAt = visibleFrames();
    placeSections();
    layoutVisibleRows();
    if (animation == RowAnimation::None)
        return;
    for (const IndexPath &indexPath : sorted) {
        if (TableViewCell *cell = cellForRow(indexPath); cell && !shownAt.contains(cell)) {
            const QRectF place = cell->frame();
            // The starting look is set directly and the final one inside the animation. An
            // inserted row outside the view has no cell and is skipped.
            cell->setAlpha(0);
            if (animation == RowAnimation::Bottom)
                cell->setFrame(place.translated(0, place.height()));
            const QPointer<TableViewCell> arriving = cell;
            Animation::animate(cell, kRowSlideSeconds, [arriving, place, animation] {
                if (!arriving)
                    return;
                arriving->setAlpha(1);
                if (animation == RowAnimation::Bottom)
                    arriving->setFrame(place);
            });
        }
    }
    moveFromWhereTheyStood(shownAt);
}

void TableView::deleteRows(const QList<IndexPath> &rows, RowAnimation animation)
{
    if (!m_loaded)
        return reloadData();
    QList<IndexPath> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QList<TableViewCell *> leaving;
    // Goes from the last path to the first, so the paths keep their meaning from before the
    // change: when rows 1 and 3 are deleted, taking out 3 first leaves row 1 where it was.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        if (!isValid(*it))
            return reloadData();
        // A cell that will be animated is taken out of the pool's visible cells but not yet
        // offered for reuse, or another row could claim it while it is still leaving.
        if (TableViewCell *cell = animation != RowAnimation::None ? m_cells.take(*it) : nullptr)
            leaving.append(cell);
        else
            m_cells.recycle(*it);
        // Cleared before shiftRows, which moves only a selection below the deleted row.
        if (m_selected == *it)
            m_selected.reset();
        auto &heights = m_sections[it->section].heights;
        heights.erase(heights.begin() + it->row);
        shiftRows(it->section, it->row + 1, -1);
    }
    for (int s = 0; s < numberOfSections(); ++s)
        if (m_dataSource && m_dataSource->numberOfRows(*this, s) != numberOfRows(s)) {
            // No animation will run to hand these cells back, so it is done here.
            for (TableViewCell *cell : leaving)
                m_cells.keepForReuse(cell);
            return reloadData();
        }
    if (deferLayout(animation))
        return;
    const QHash<TableViewCell *, QRectF> shownAt = visibleFrames();
    placeSections();
    layoutVisibleRows();
    if (animation == RowAnimation::None)
        return;
    for (TableViewCell *cell : leaving)
        animateOut(cell, animation);
    moveFromWhereTheyStood(shownAt);
}

void TableView::beginUpdates() { ++m_updates; }

void TableView::endUpdates()
{
    // An unmatched call is ignored, and with nested pairs just the outermost one lays out,
    // provided something was put off.
    if (m_updates == 0 || --m_updates > 0 || !m_layoutDeferred)
        return;
    m_layoutDeferred = false;
    placeSections();
    layoutVisibleRows();
}

bool TableView::deferLayout(RowAnimation animation)
{
    // An animated change is laid out at once even inside a pair, because it needs the frames from
    // before and after.
    if (m_updates == 0 || animation != RowAnimation::None)
        return false;
    m_layoutDeferred = true;
    return true;
}

QHash<TableViewCell *, QRectF> TableView::visibleFrames() const
{
    QHash<TableViewCell *, QRectF> frames;
    for (TableViewCell *cell : m_cells.visibleCells())
        frames.insert(cell, cell->frame());
    return frames;
}

// Expects the cells in their final frames, so it runs after layoutVisibleRows. If a 44 high row
// above is deleted, a cell that stood at y = 88 is already at 44; it is put back to 88 and
// animated to 44. Cells missing from `shownAt` stay put.
void TableView::moveFromWhereTheyStood(const QHash<TableViewCell *, QRectF> &shownAt)
{
    for (TableViewCell *cell : m_cells.visibleCells()) {
        const auto before = shownAt.constFind(cell);
        if (before == shownAt.constEnd() || *before == cell->frame())
            continue;
        const QRectF to = cell->frame();
        cell->setFrame(*before);
        const QPointer<TableViewCell> moving = cell;
        Animation::animate(cell, kRowSlideSeconds, [moving, to] {
            if (moving)
                moving->setFrame(to);
        });
    }
}

void TableView::animateOut(TableViewCell *cell, RowAnimation animation)
{
    QRectF out = cell->frame();
    out.moveLeft(-out.width());
    const QPointer<TableViewCell> leaving = cell;
    Animation::animate(
        this, kRowSlideSeconds,
        [leaving, out, animation] {
            if (!leaving)
                return;
            if (animation == RowAnimation::Fade)
                leaving->setAlpha(0);
            else
                leaving->setFrame(out);
        },
        [this, leaving](bool) {
            if (!leaving)
                return;
            // Fade leaves the cell transparent, and it would be reused that way. The frame needs
            // no reset, since layoutVisibleRows sets it.
            leaving->setAlpha(1);
            m_cells.keepForReuse(leaving);
        });
}

void TableView::scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // Runs a pending load first, as otherwise the path would be checked against old or empty
    // sections.
    layoutIfNeeded();
    if (!isValid(indexPath))
        return;
    const QRectF row = rectForRow(indexPath);
    QPointF offset = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        offset.setY(row.top());
        break;
    case ScrollPosition::Middle:
        // For a row from 440 to 484 in a table 400 high, Top gives 440, Middle 462 - 200 = 262 and
        // Bottom 84.
        offset.setY(row.center().y() - bounds().height() / 2);
        break;
    case ScrollPosition::Bottom:
        offset.setY(row.bottom() - bounds().height());
        break;
    case ScrollPosition::None:
        return scrollRectToVisible(row, animated);
    }
    setContentOffset(offset, animated);
}

// Does not tell the delegate; rowTapped does that itself. `animated` affects just the scrolling.
void TableView::selectRow(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    if (!isValid(indexPath))
        return;
    if (m_selected)
        deselectRow(*m_selected, false);
    m_selected = indexPath;
    if (TableViewCell *cell = cellForRow(indexPath))
        cell->setSelected(true);
    if (position != ScrollPosition::None)
        scrollToRow(indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath &indexPath, bool)
{
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (TableViewCell *cell = cellForRow(indexPath))
        cell->setSelected(false);
}

void TableView::rowTapped()
{
    if (!m_allowsSelection)
        return;
    const std::optional<IndexPath> row = indexPathForRow(m_tap->locationInView(contentView()));
    if (!row)
        return;
    selectRow(*row, false);
    // Passes the local path, not m_selected, so it stays valid if the delegate reloads the table
    // and so clears the selection.
    if (m_delegate)
        m_delegate->didSelectRow(*this, *row);
}

void TableView::layoutSubviews()
{
    if (!m_loaded)
        return reloadData();
    // A new width must reach the section views and the content size; the stored heights are not
    // asked for again.
    placeSections();
    layoutVisibleRows();
}

// Scrolling leaves content positions as they are, so placeSections is not needed. Inside
// beginUpdates the offset change waits for endUpdates along with the row changes.
void TableView::contentOffsetChanged()
{
    if (!deferLayout(RowAnimation::None))
        layoutVisibleRows();
}
