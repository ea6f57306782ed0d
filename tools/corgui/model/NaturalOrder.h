#pragma once

#include <string>

// The order players expect of names: letters without regard to case, and a
// run of digits by its number, so that huge_2 comes before huge_10.
// Negative, 0 or positive as a comes before, with or after b.
int NaturalCompare(const std::string& a, const std::string& b);

// Whether text holds part, without regard to ASCII case; "" is in every text.
bool ContainsFolded(const std::string& text, const std::string& part);
