#pragma once

// A row (or item) of a section of a table or collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    bool operator==(const IndexPath &other) const { return section == other.section && row == other.row; }
    bool operator!=(const IndexPath &other) const { return !(*this == other); }
    bool operator<(const IndexPath &other) const
    {
        return section != other.section ? section < other.section : row < other.row;
    }
};
