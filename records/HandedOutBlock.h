#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

// Every block that the library hands to the front end is a char array made
// with new[], whatever it holds, so that FreeCorInstalledFile can release any
// of them the same way without knowing its type. Strings come from
// NewStringCopy; arrays of pointers and of records come from here.
template <typename T>
T* NewHandedOutArray(size_t count)
{
    static_assert(std::is_trivially_destructible<T>::value, "handed-out arrays are released without destructors");
    char* storage = new char[count * sizeof(T)];
    for (size_t i = 0; i < count; ++i)
        new (storage + i * sizeof(T)) T();
    return std::launder(reinterpret_cast<T*>(storage));
}

// Releases one block made by NewHandedOutArray or NewStringCopy; null is ignored.
void ReleaseHandedOutBlock(void* block);

// Releases every string of a null-terminated line list, then the list.
void ReleaseLineList(char** lines);
