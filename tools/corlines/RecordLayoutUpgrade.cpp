/*
 * Widens each complete map record by the same added text.
 */
#include "RecordLayoutUpgrade.h"

std::string UpgradedRecordText(const char* const* lines, int count, int previousLineCount,
                               const std::string& addedText)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += lines[i];
        text += '\n';
        if ((i + 1) % previousLineCount == 0) {
            text += addedText;
            text += '\n';
        }
    }
    return text;
}
