#pragma once

#include <string>

#include "corworks.h"

// A CorList that the library hands out, released with CorFreeList when this
// holder goes; its texts are copied out, so they outlive it.
class LibraryList {
public:
    LibraryList() = default;
    ~LibraryList() { CorFreeList(mList); }
    LibraryList(const LibraryList&) = delete;
    LibraryList& operator=(const LibraryList&) = delete;

    // Where a call puts the list; an earlier list is released first.
    CorList** Out()
    {
        CorFreeList(mList);
        mList = nullptr;
        return &mList;
    }
    int Count() const { return CorListCount(mList); }
    std::string Text(int row, int column) const
    {
        const char* text = CorListText(mList, row, column);
        return text ? text : "";
    }
    CorCount Number(int row, int column) const { return CorListNumber(mList, row, column); }

private:
    CorList* mList = nullptr;
};
