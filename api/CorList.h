#pragma once

#include <string>
#include <vector>

#include "Utf8Boundary.h"
#include "corworks.h"

// What a list export hands out: rows of cells, each a text or a number, as
// the column enums of corworks.h lay them out. Texts are UTF-8 and stay
// where they are for the life of the list, so a pointer read from it holds.
struct CorList {
    struct Cell {
        bool isNumber;
        std::string text;
        CorCount number;
    };

    // Starts a row; the cells added next fill it in column order.
    void AddRow();
    void AddText(const Utf8Text& text);
    void AddNumber(CorCount number);

    // The cell, or null for a row or column out of range.
    const Cell* Find(int row, int column) const;
    int Count() const { return static_cast<int>(mRows.size()); }

private:
    std::vector<std::vector<Cell>> mRows;
};
