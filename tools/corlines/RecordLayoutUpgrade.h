#pragma once

#include <string>

// The text of a record file in the new layout: every line that was read,
// each with its line break, and after every group of previousLineCount lines
// the added text and a line break. previousLineCount must be above 0.
std::string UpgradedRecordText(const char* const* lines, int count, int previousLineCount,
                               const std::string& addedText);
