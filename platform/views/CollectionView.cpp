/*
 * Arranges items in lines, keeps a frame for each in content coordinates and holds cells just for
 * the frames that meet the visible part. Counts are read from the data source on a reload, frames
 * are computed from the counts and item sizes, and the cell pool is then brought in line with the
 * frames in view. The loaded flag ties this together: until it is set there are no frames to work
 * from, and clearing it makes the next layout pass reload. Scrolling repeats the last step alone.
 */
#include "platform/views/CollectionView.h"

#include "platform/views/TapGesture.h"

QSizeF CollectionViewDelegate::sizeForItem(CollectionView &collection, const IndexPath &) { return collection.itemSize(); }

CollectionView::CollectionView(const QRectF &frame, QWidget *parent) : ScrollView(frame, parent), m_tap(new TapGesture)
{
    m_tap->setCancelsTouchesInView(false);
    m_tap->setAction([this](GestureRecognizer &) { itemTapped(); });
    addGestureRecognizer(m_tap);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // The reload waits for the next layout pass, so several setters in a row cost one reload.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_delegate = delegate;
    setScrollDelegate(delegate);
    // Item sizes may come from the delegate, so the frames have to be computed again.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setItemSize(const QSizeF &size)
{
    m_itemSize = size;
    relayout();
}

void CollectionView::setMinimumInteritemSpacing(qreal spacing)
{
    m_interitemSpacing = spacing;
    relayout();
}

void CollectionView::setMinimumLineSpacing(qreal spacing)
{
    m_lineSpacing = spacing;
    relayout();
}

void CollectionView::setSectionInset(const QMarginsF &inset)
{
    m_inset = inset;
    relayout();
}

void CollectionView::setScrollDirection(ScrollDirection direction)
{
    m_direction = direction;
    relayout();
}

void CollectionView::relayout()
{
    // Nothing is lost by returning here: the first load computes the frames with the values stored
    // by then.
    if (!m_loaded)
        return;
    computeLayout();
    layoutVisibleItems();
}

void CollectionView::registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory)
{
    m_cells.registerFactory(identifier, std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier) { return m_cells.dequeue(identifier); }

int CollectionView::numberOfItems(int section) const
{
    return section >= 0 && section < numberOfSections() ? int(m_frames[section].size()) : 0;
}

QRectF CollectionView::frameForItem(const IndexPath &indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfItems(indexPath.section))
        return {};
    return m_frames[indexPath.section][indexPath.row];
}

std::optional<IndexPath> CollectionView::indexPathForItem(const QPointF &point) const
{
    for (int s = 0; s < numberOfSections(); ++s)
        for (int item = 0; item < numberOfItems(s); ++item)
            if (m_frames[s][item].contains(point))
                return IndexPath{s, item};
    return std::nullopt;
}

void CollectionView::reloadData()
{
    m_loaded = true;
    // Emptying the visible set makes the layout below ask the data source for each cell again,
    // even for items that stay on screen.
    m_cells.recycleAll();
    // Without a data source there are no sections, so the loop below never reaches the null
    // pointer.
    const int sections = m_dataSource ? qMax(0, m_dataSource->numberOfSections(*this)) : 0;
    m_frames.assign(sections, {});
    for (int s = 0; s < sections; ++s)
        m_frames[s].resize(qMax(0, m_dataSource->numberOfItems(*this, s)));
    computeLayout();
    layoutVisibleItems();
}

void CollectionView::reloadItems(const QList<IndexPath> &items)
{
    if (!m_loaded)
        return reloadData();
    // A recycled item counts as missing, so layoutVisibleItems asks for its cell again. Item
    // counts are not read here; after items are added or removed, reloadData is needed.
    for (const IndexPath &indexPath : items)
        m_cells.recycle(indexPath);
    computeLayout();
    layoutVisibleItems();
}

void CollectionView::computeLayout()
{
    const bool vertical = m_direction == ScrollDirection::Vertical;
    // "Along" runs with the lines (across the screen for a vertical
    // collection), "across" is the scrolling axis.
    const QSizeF shown = bounds().size();
    const qreal room = vertical ? shown.width() - m_inset.left() - m_inset.right()
                                : shown.height() - m_inset.top() - m_inset.bottom();
    // With a room of 320, items 100 by 100 and both spacings 10, items start at 0, 110 and 220;
    // the third ends at exactly 320 and still fits. The fourth would start at 330, so it opens a
    // new line at 110.
    qreal across = 0;
    qreal extent = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        across += vertical ? m_inset.top() : m_inset.left();
        qreal along = 0;
        qreal lineThickness = 0;
        for (int item = 0; item < numberOfItems(s); ++item) {
            const QSizeF size = m_delegate ? m_delegate->sizeForItem(*this, {s, item}) : m_itemSize;
            const qreal length = vertical ? size.width() : size.height();
            const qreal thickness = vertical ? size.height() : size.width();
            // The test on along keeps an item longer than the room on a line of its own instead of
            // leaving an empty line before it.
            if (along > 0 && along + length > room) {
                across += lineThickness + m_lineSpacing;
                along = 0;
                lineThickness = 0;
            }
            m_frames[s][item] = vertical
                ? QRectF(m_inset.left() + along, across, size.width(), size.height())
                : QRectF(across, m_inset.top() + along, size.width(), size.height());
            along += length + m_interitemSpacing;
            lineThickness = qMax(lineThickness, thickness);
        }
        // Closes the last line, which no wrap has counted. A section without items still takes up
        // its two insets.
        across += lineThickness + (vertical ? m_inset.bottom() : m_inset.right());
        extent = across;
    }
    setContentSize(vertical ? QSizeF(shown.width(), extent) : QSizeF(extent, shown.height()));
}

void CollectionView::layoutVisibleItems()
{
    // Placing cells or asking for them may lead back here, while the pool is halfway through
    // rebuilding its visible set; the flag makes such a nested call return.
    if (!m_loaded || m_laying)
        return;
    m_laying = true;
    const QRectF shown = visibleContentRect();
    std::vector<IndexPath> needed;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int item = 0; item < numberOfItems(s); ++item)
            if (m_frames[s][item].intersects(shown))
                needed.push_back({s, item});
    // Cells that stay are placed too, so they follow changed frames. A reused cell may already sit
    // in the content view and is then not added again; it was hidden when it went back to the
    // pool, so it is shown here.
    m_cells.show(
        needed,
        [this](const IndexPath &indexPath) { return m_dataSource ? m_dataSource->cellForItem(*this, indexPath) : nullptr; },
        [this](CollectionViewCell *cell, const IndexPath &indexPath, bool added) {
            if (added && cell->parentWidget() != contentView())
                contentView()->addSubview(cell);
            cell->setFrame(frameForItem(indexPath));
            cell->setHidden(false);
        });
    m_laying = false;
}

void CollectionView::scrollToItem(const IndexPath &indexPath, bool animated)
{
    // A pending reload has to run first, or the frame would be missing or out of date.
    layoutIfNeeded();
    const QRectF frame = frameForItem(indexPath);
    if (!frame.isNull())
        scrollRectToVisible(frame, animated);
}

void CollectionView::itemTapped()
{
    // The frames are in content coordinates, so the tap must be read in the content view; a tap in
    // a gap between items finds none.
    const std::optional<IndexPath> item = indexPathForItem(m_tap->locationInView(contentView()));
    if (item && m_delegate)
        m_delegate->didSelectItem(*this, *item);
}

void CollectionView::layoutSubviews()
{
    if (!m_loaded)
        return reloadData();
    // The bounds may have changed since the last pass, and both the line breaks and the content
    // size depend on them.
    computeLayout();
    layoutVisibleItems();
}

void CollectionView::contentOffsetChanged() { layoutVisibleItems(); }
