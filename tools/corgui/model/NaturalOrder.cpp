#include "NaturalOrder.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The end of the digit run that starts at begin.
size_t DigitsEnd(const std::string& text, size_t begin)
{
    while (begin < text.size() && IsDigit(text[begin]))
        ++begin;
    return begin;
}

// Two digit runs by their numbers, without converting them (a run may be longer than any integer).
int CompareNumbers(const std::string& a, size_t aBegin, size_t aEnd, const std::string& b, size_t bBegin, size_t bEnd)
{
    while (aBegin + 1 < aEnd && a[aBegin] == '0')
        ++aBegin;
    while (bBegin + 1 < bEnd && b[bBegin] == '0')
        ++bBegin;
    if (aEnd - aBegin != bEnd - bBegin)
        return aEnd - aBegin < bEnd - bBegin ? -1 : 1;
    const int digits = a.compare(aBegin, aEnd - aBegin, b, bBegin, bEnd - bBegin);
    return digits < 0 ? -1 : digits > 0 ? 1 : 0;
}

} // namespace

int NaturalCompare(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t aEnd = DigitsEnd(a, i), bEnd = DigitsEnd(b, j);
            if (const int numbers = CompareNumbers(a, i, aEnd, b, j, bEnd))
                return numbers;
            i = aEnd;
            j = bEnd;
            continue;
        }
        const char x = Folded(a[i]), y = Folded(b[j]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal but for case or leading zeros: a fixed order all the same, so that sorting is stable across reloads.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

bool ContainsFolded(const std::string& text, const std::string& part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return Folded(x) == Folded(y); }) != text.end();
}
