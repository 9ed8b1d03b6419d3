#pragma once
#include "platform/views/IndexPath.h"
#include "platform/views/CellPool.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TableViewCell.h"

#include <QHash>
#include <QPointer>
#include <optional>
#include <vector>

class TableView;
class TapGesture;

// What a table shows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView &table) { Q_UNUSED(table); return 1; }
    virtual int numberOfRows(TableView &table, int section) = 0;
    // Usually table.dequeueReusableCell(identifier), configured for the row.
    virtual TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) = 0;
};

// How a table lays out its rows and what it is told. Heights default to
// the table's rowHeight; headers and footers to none.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual qreal heightForRow(TableView &table, const IndexPath &indexPath);
    virtual qreal heightForHeader(TableView &table, int section) { Q_UNUSED(table); Q_UNUSED(section); return 0; }
    virtual qreal heightForFooter(TableView &table, int section) { Q_UNUSED(table); Q_UNUSED(section); return 0; }
    // The table owns the views returned.
    virtual View *viewForHeader(TableView &table, int section) { Q_UNUSED(table); Q_UNUSED(section); return nullptr; }
    virtual View *viewForFooter(TableView &table, int section) { Q_UNUSED(table); Q_UNUSED(section); return nullptr; }
    virtual void didSelectRow(TableView &table, const IndexPath &indexPath) { Q_UNUSED(table); Q_UNUSED(indexPath); }
};

// A vertical list of rows in sections, fed by a data source and a delegate
// (non-owning pointers). Only the rows on screen have cells; a cell that
// scrolls away goes to the reuse queue of its identifier. Each row's
// height is asked once and kept until reloadData, or reloadRows for that
// row. Section headers and footers scroll with the rows. A tap on a row
// (not on a button in it) selects it and tells the delegate. The first
// layout loads the data when reloadData has not been called.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    // Left: a deleted row's cell slides out to the left while the rows
    // below it move up; Fade: an inserted row's cell fades in while the rows
    // below it move down, and a deleted row's fades out while they move up;
    // Bottom: an inserted row's cell rises into place from one row lower,
    // fading in, while the rows below it move down; None: the rows change at once.
    enum class RowAnimation { None, Left, Fade, Bottom };

    explicit TableView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const { return m_delegate; }

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor &color);
    // Views above the first and below the last section; the table owns them.
    View *tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(View *view);
    View *tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(View *view);

    // Cells of an identifier made by `factory` when none waits for reuse.
    void registerCell(const QString &identifier, std::function<TableViewCell *()> factory);
    // A cell kept for reuse, or a new one of a registered identifier, or nullptr.
    TableViewCell *dequeueReusableCell(const QString &identifier);

    void reloadData();
    // The data source already holds the change when these are called.
    void reloadRows(const QList<IndexPath> &rows);
    void insertRows(const QList<IndexPath> &rows, RowAnimation animation = RowAnimation::None);
    void deleteRows(const QList<IndexPath> &rows, RowAnimation animation = RowAnimation::None);
    // Rows inserted and deleted without animation until the matching endUpdates, and the offset
    // set meanwhile, are laid out once, there.
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    // In content coordinates.
    QRectF rectForRow(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForRow(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    TableViewCell *cellForRow(const IndexPath &indexPath) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;

    void scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated);
    void selectRow(const IndexPath &indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath &indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

protected:
    void layoutSubviews() override;
    void contentOffsetChanged() override;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        std::vector<qreal> heights;
        std::vector<qreal> tops;  // from the first row's top
        qreal rowsHeight = 0;
        QPointer<View> header;
        QPointer<View> footer;
        qreal rowsTop() const { return top + headerHeight; }
        qreal bottom() const { return rowsTop() + rowsHeight + footerHeight; }
    };
    bool isValid(const IndexPath &indexPath) const;
    qreal askHeight(const IndexPath &indexPath);
    void loadSection(int index);
    void placeSections();
    void layoutVisibleRows();
    // Inside beginUpdates and endUpdates a change without animation waits for endUpdates: true then.
    bool deferLayout(RowAnimation animation);
    void replaceTableView(QPointer<View> &slot, View *view);
    void rowTapped();
    // Moves the visible cells and the selection after rows were inserted or deleted in `section` at `row`.
    void shiftRows(int section, int row, int by);
    void animateOut(TableViewCell *cell, RowAnimation animation);
    // The cells of `shownAt` that stay move from where they stood to their rows.
    void moveFromWhereTheyStood(const QHash<TableViewCell *, QRectF> &shownAt);
    QHash<TableViewCell *, QRectF> visibleFrames() const;

    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    qreal m_rowHeight = 44;
    QColor m_separatorColor;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QPointer<View> m_tableHeader;
    QPointer<View> m_tableFooter;
    std::vector<Section> m_sections;
    CellPool<TableViewCell> m_cells;
    std::optional<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_loaded = false;
    bool m_laying = false;
    int m_updates = 0;
    bool m_layoutDeferred = false;
    TapGesture *m_tap;
};
