#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// Every block the library hands out, and every owned string that crosses a
// function boundary inside it, is a char array made with new[], whatever it
// holds: FreeCorInstalledFile releases any of them without knowing its type.

char* NewStringCopy(const char* text);
char* NewStringCopy(const std::string& text);

// Takes an owned array back as a value and releases it (null gives "").
std::string TakeOwnedString(char* text);
// Takes an owned array of count owned strings back as values and releases
// each string and the array (null gives none).
std::vector<std::string> TakeOwnedStrings(char** texts, int count);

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
