// The list accessors of the second family, and the release of what it hands out.
#include "CorList.h"

#include "OwnedString.h"

void CorList::AddRow()
{
    mRows.emplace_back();
}

void CorList::AddText(const Utf8Text& text)
{
    // The cell goes into the last row, so AddRow must have been called before; back() on an empty
    // list is undefined.
    mRows.back().push_back({false, text.Text(), 0});
}

void CorList::AddNumber(CorCount number)
{
    mRows.back().push_back({true, std::string(), number});
}

const CorList::Cell* CorList::Find(int row, int column) const
{
    // The row is checked before mRows[row] is read for its width, as rows may differ in length.
    if (row < 0 || row >= Count() || column < 0 || column >= static_cast<int>(mRows[row].size()))
        return nullptr;
    return &mRows[row][column];
}

int CorListCount(const CorList* list)
{
    return list ? list->Count() : 0;
}

const char* CorListText(const CorList* list, int row, int column)
{
    const CorList::Cell* cell = list ? list->Find(row, column) : nullptr;
    return cell && !cell->isNumber ? cell->text.c_str() : nullptr;
}

CorCount CorListNumber(const CorList* list, int row, int column)
{
    const CorList::Cell* cell = list ? list->Find(row, column) : nullptr;
    // A text cell or a missing one also gives 0, so 0 alone does not prove that the cell exists.
    return cell && cell->isNumber ? cell->number : 0;
}

void CorFreeList(CorList* list)
{
    delete list;
}

void CorFree(char* text)
{
    // Not for pointers from CorListText: those belong to their list and go with CorFreeList.
    ReleaseHandedOutBlock(text);
}
