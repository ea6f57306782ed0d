#pragma once

#include <cstring>
#include <new>

#include "StatusDetail.h"
#include "corworks.h"

// What every export of the second family does at its boundary.

// Runs the body of an export: it starts with no cause, and a failure the
// body gave no cause for is its own cause, so that CorLastStatus always
// tells the failure of the last call. An allocation that fails inside must
// not throw across the C boundary, and becomes COR_FAILED.
template <typename Body>
int GuardedCall(Body body)
{
    ClearStatusDetail();
    int status = COR_FAILED;
    try {
        status = body();
    } catch (const std::bad_alloc&) {
        status = COR_FAILED;
    }
    if (status != COR_OK)
        SetStatusDetail(status);
    return status;
}

// The caller's options as this library's struct: an older caller's smaller
// struct leaves the later fields at their defaults (zero), a newer caller's
// larger one keeps its later fields unread. firstVersionSize is the size of
// the struct's first version, fixed for good. Every field of an options
// struct is pointer-sized (a size_t or a pointer) and a version only appends
// fields, so every version's size is a multiple of a pointer's: a size that
// is not ends inside a field, and reading it would take half a pointer.
template <typename Options>
int ReadOptions(const Options* given, size_t firstVersionSize, Options& options)
{
    static_assert(sizeof(Options) % sizeof(void*) == 0, "options structs are made of pointer-sized fields");
    if (!given)
        return COR_MISSING_ARGUMENT;
    if (given->size < firstVersionSize || given->size % sizeof(void*) != 0)
        return COR_OPTIONS_TOO_SMALL;
    std::memset(&options, 0, sizeof options);
    std::memcpy(&options, given, given->size < sizeof options ? given->size : sizeof options);
    return COR_OK;
}
