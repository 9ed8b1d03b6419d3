#pragma once
#include "platform/views/CellPool.h"
#include "platform/views/CollectionViewCell.h"
#include "platform/views/ScrollView.h"

#include <QMarginsF>
#include <optional>
#include <vector>

class CollectionView;
class TapGesture;

// What a collection shows.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView &collection) { Q_UNUSED(collection); return 1; }
    virtual int numberOfItems(CollectionView &collection, int section) = 0;
    // Usually collection.dequeueReusableCell(identifier), configured for the item.
    virtual CollectionViewCell *cellForItem(CollectionView &collection, const IndexPath &indexPath) = 0;
};

// Item sizes (the collection's itemSize unless overridden) and selection.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual QSizeF sizeForItem(CollectionView &collection, const IndexPath &indexPath);
    virtual void didSelectItem(CollectionView &collection, const IndexPath &indexPath)
    {
        Q_UNUSED(collection); Q_UNUSED(indexPath);
    }
};

// A flow layout of items: vertically scrolling, items fill lines from the
// left within the section insets, at least minimumInteritemSpacing apart,
// lines minimumLineSpacing apart (horizontally scrolling: columns from the
// top). Cells are made only for the items on screen and reused, as in a
// table view. A tap on an item (not on a button in it) tells the delegate.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    enum class ScrollDirection { Vertical, Horizontal };

    explicit CollectionView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate *delegate);
    CollectionViewDelegate *delegate() const { return m_delegate; }

    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size);
    void setMinimumInteritemSpacing(qreal spacing);
    void setMinimumLineSpacing(qreal spacing);
    void setSectionInset(const QMarginsF &inset);
    void setScrollDirection(ScrollDirection direction);

    void registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory);
    CollectionViewCell *dequeueReusableCell(const QString &identifier);

    void reloadData();
    void reloadItems(const QList<IndexPath> &items);

    int numberOfSections() const { return int(m_frames.size()); }
    int numberOfItems(int section) const;
    // The item's frame in content coordinates.
    QRectF frameForItem(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForItem(const QPointF &contentPoint) const;
    CollectionViewCell *cellForItem(const IndexPath &indexPath) const { return m_cells.visible(indexPath); }
    QList<CollectionViewCell *> visibleCells() const { return m_cells.visibleCells(); }
    QList<IndexPath> indexPathsForVisibleItems() const { return m_cells.visibleIndexPaths(); }
    void scrollToItem(const IndexPath &indexPath, bool animated);

protected:
    void layoutSubviews() override;
    void contentOffsetChanged() override;

private:
    void computeLayout();
    void layoutVisibleItems();
    void relayout();
    void itemTapped();

    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_delegate = nullptr;
    QSizeF m_itemSize = QSizeF(50, 50);
    qreal m_interitemSpacing = 10;
    qreal m_lineSpacing = 10;
    QMarginsF m_inset;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    std::vector<std::vector<QRectF>> m_frames;
    CellPool<CollectionViewCell> m_cells;
    bool m_loaded = false;
    bool m_laying = false;
    TapGesture *m_tap;
};
