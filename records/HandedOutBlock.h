#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

// Every handed-out block is a char array made with new[], whatever it holds,
// so that FreeCorInstalledFile can release it without knowing its type.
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

