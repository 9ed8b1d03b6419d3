#pragma once
#include "platform/views/IndexPath.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The cells of a table or collection view: the ones on screen by index
// path, the ones kept for reuse by identifier, and the factories registered
// for identifiers. A kept cell is hidden; dequeue hands it out prepared for
// reuse. Only cells the pool handed out are kept for reuse: those of its
// queue and factories, and those the data source made for a row after
// dequeue found none of their identifier. Any other cell (one the data
// source holds itself) is only hidden when its row goes, never handed to
// another row.
template <typename Cell>
class CellPool {
public:
    using Factory = std::function<Cell *()>;

    void registerFactory(const QString &identifier, Factory factory) { m_factories.insert(identifier, std::move(factory)); }

    // A kept cell, else a new one from the registered factory, else nullptr.
    Cell *dequeue(const QString &identifier)
    {
        auto &queue = m_kept[identifier];
        Cell *cell = nullptr;
        if (!queue.empty()) {
            cell = queue.back();
            queue.pop_back();
            cell->prepareForReuse();
        } else if (const auto factory = m_factories.constFind(identifier); factory != m_factories.constEnd()) {
            cell = (*factory)();
        }
        if (cell) {
            m_reusable.insert(cell);
            m_lent.push_back(cell);
        } else {
            m_missed.insert(identifier);
        }
        return cell;
    }

    Cell *visible(const IndexPath &indexPath) const
    {
        const auto found = m_visible.find(indexPath);
        return found == m_visible.end() ? nullptr : found->second;
    }
    std::optional<IndexPath> indexPathOf(const Cell *cell) const
    {
        for (const auto &[indexPath, shown] : m_visible)
            if (shown == cell)
                return indexPath;
        return std::nullopt;
    }
    QList<Cell *> visibleCells() const
    {
        QList<Cell *> cells;
        for (const auto &[indexPath, cell] : m_visible)
            cells.append(cell);
        return cells;
    }
    QList<IndexPath> visibleIndexPaths() const
    {
        QList<IndexPath> paths;
        for (const auto &[indexPath, cell] : m_visible)
            paths.append(indexPath);
        return paths;
    }

    void recycle(const IndexPath &indexPath)
    {
        const auto found = m_visible.find(indexPath);
        if (found == m_visible.end())
            return;
        keep(found->second);
        m_visible.erase(found);
    }
    // The visible cell of the row, out of the pool until handed back with
    // keepForReuse (so that no row gets it meanwhile); nullptr when none shows.
    Cell *take(const IndexPath &indexPath)
    {
        const auto found = m_visible.find(indexPath);
        if (found == m_visible.end())
            return nullptr;
        Cell *cell = found->second;
        m_visible.erase(found);
        return cell;
    }
    void keepForReuse(Cell *cell) { keep(cell); }
    void recycleAll()
    {
        for (const auto &[indexPath, cell] : m_visible)
            keep(cell);
        m_visible.clear();
    }

    // Keeps the visible cells of `needed`, recycles the others, asks `make`
    // for the missing ones (which may give nullptr) and hands each shown
    // cell to `place`, with true when it is newly shown.
    void show(const std::vector<IndexPath> &needed, const std::function<Cell *(const IndexPath &)> &make,
              const std::function<void(Cell *, const IndexPath &, bool added)> &place)
    {
        std::map<IndexPath, Cell *> stay;
        for (const IndexPath &indexPath : needed) {
            const auto found = m_visible.find(indexPath);
            if (found != m_visible.end()) {
                stay.insert(*found);
                m_visible.erase(found);
            }
        }
        recycleAll();
        m_visible = std::move(stay);
        for (const IndexPath &indexPath : needed) {
            Cell *cell = visible(indexPath);
            const bool added = !cell;
            if (added && !(cell = ask(make, indexPath)))
                continue;
            m_visible[indexPath] = cell;
            place(cell, indexPath, added);
        }
    }

    // Rows from `row` on in `section` move by `by` (after an insertion or deletion).
    void shift(int section, int row, int by)
    {
        std::map<IndexPath, Cell *> moved;
        for (const auto &[indexPath, cell] : m_visible) {
            IndexPath to = indexPath;
            if (indexPath.section == section && indexPath.row >= row)
                to.row += by;
            moved[to] = cell;
        }
        m_visible = std::move(moved);
    }

private:
    // The data source's cell for a row; what it dequeued and left unused goes back.
    Cell *ask(const std::function<Cell *(const IndexPath &)> &make, const IndexPath &indexPath)
    {
        m_lent.clear();
        m_missed.clear();
        Cell *cell = make(indexPath);
        if (cell && !cell->reuseIdentifier().isEmpty() && m_missed.contains(cell->reuseIdentifier()))
            m_reusable.insert(cell);
        for (Cell *lent : m_lent)
            if (lent != cell)
                keep(lent);
        m_lent.clear();
        m_missed.clear();
        // Handed back without dequeue while kept: it is in use now.
        if (cell)
            std::erase(m_kept[cell->reuseIdentifier()], cell);
        return cell;
    }

    void keep(Cell *cell)
    {
        cell->setHidden(true);
        cell->setSelected(false);
        auto &queue = m_kept[cell->reuseIdentifier()];
        if (m_reusable.contains(cell) && std::find(queue.begin(), queue.end(), cell) == queue.end())
            queue.push_back(cell);
    }

    std::map<IndexPath, Cell *> m_visible;
    QHash<QString, std::vector<Cell *>> m_kept;
    QHash<QString, Factory> m_factories;
    QSet<const Cell *> m_reusable;
    // Cells dequeued and identifiers missed while the data source makes a row's cell.
    std::vector<Cell *> m_lent;
    QSet<QString> m_missed;
};
