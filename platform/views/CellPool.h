#pragma once
#include "platform/views/IndexPath.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The cells of a table or collection view: the ones on screen by index
// path, the ones kept for reuse by identifier, and the factories registered
// for identifiers. A kept cell is hidden; dequeue hands it out prepared for reuse.
template <typename Cell>
class CellPool {
public:
    using Factory = std::function<Cell *()>;

    void registerFactory(const QString &identifier, Factory factory) { m_factories.insert(identifier, std::move(factory)); }

    // A kept cell, else a new one from the registered factory, else nullptr.
    Cell *dequeue(const QString &identifier)
    {
        auto &queue = m_kept[identifier];
        if (!queue.empty()) {
            Cell *cell = queue.back();
            queue.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        const auto factory = m_factories.constFind(identifier);
        return factory != m_factories.constEnd() ? (*factory)() : nullptr;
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
            if (added && !(cell = make(indexPath)))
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
    void keep(Cell *cell)
    {
        cell->setHidden(true);
        cell->setSelected(false);
        m_kept[cell->reuseIdentifier()].push_back(cell);
    }

    std::map<IndexPath, Cell *> m_visible;
    QHash<QString, std::vector<Cell *>> m_kept;
    QHash<QString, Factory> m_factories;
};
