/*
 * Words the library's failures and the progress of its long calls. ProgressLine picks a form by
 * phase: sizes for a download, a percentage for extracting, counts for other phases, and the bare
 * phase name when there is no total.
 */
#include "StatusWords.h"

#include <cstdio>

std::string FailureWords(const char* function, int status)
{
    // Starts as null and is tested before use, as a failure may have no subject. The text is
    // handed over to us, so it is copied into words and then freed.
    char* subject = nullptr;
    CorLastStatus(&subject);
    std::string words = CorStatusText(status, function);
    if (subject && *subject)
        words += std::string(": ") + subject;
    CorFree(subject);
    return words + ".";
}

std::string PhaseName(int phase)
{
    switch (phase) {
    case COR_PHASE_LISTING: return "Listing the archive";
    case COR_PHASE_EXTRACTING: return "Extracting";
    case COR_PHASE_PLACING: return "Placing files";
    case COR_PHASE_FINISHING: return "Finishing";
    case COR_PHASE_DOWNLOADING: return "Downloading";
    case COR_PHASE_REMOVING: return "Removing files";
    case COR_PHASE_VERIFYING: return "Checking files";
    default: return "Working";
    }
}

namespace {

std::string Bytes(CorCount bytes)
{
    char text[32];
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>((bytes + 1023) / 1024));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

} // namespace

int ProgressPercent(const CorProgress& progress)
{
    // Also keeps a total of 0 from the division below. The result is rounded down: 3 of 8 gives
    // 37.
    if (progress.total <= 0)
        return -1;
    return static_cast<int>(progress.done * 100 / progress.total);
}

std::string ProgressLine(const CorProgress& progress)
{
    const std::string phase = PhaseName(progress.phase);
    if (progress.phase == COR_PHASE_DOWNLOADING) {
        // Only a negative total means an unknown size here, unlike in the other phases, where 0
        // counts as no total too.
        if (progress.total < 0)
            return phase + ": " + Bytes(progress.done);
        // Both in the unit of the total, so that "0.5 of 4.0 MB" reads as one measure.
        char text[64];
        // The total picks the unit for both numbers and both are rounded up: 2000 of 5000 bytes
        // reads as "2 of 5 KB".
        if (progress.total < 1024 * 1024)
            return phase + ": " + std::to_string((progress.done + 1023) / 1024) + " of " + Bytes(progress.total);
        std::snprintf(text, sizeof text, "%.1f of %s", static_cast<double>(progress.done) / (1024.0 * 1024.0),
                      Bytes(progress.total).c_str());
        return phase + ": " + text;
    }
    if (progress.total <= 0)
        return phase;
    if (progress.phase == COR_PHASE_EXTRACTING)
        return phase + ": " + std::to_string(ProgressPercent(progress)) + "%";
    return phase + ": " + std::to_string(progress.done) + " of " + std::to_string(progress.total);
}
