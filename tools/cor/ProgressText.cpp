/*
 * Turns one progress report into a single line of console text. WorkLine picks the wording by
 * phase and hands a share in percent to PercentLine, which draws the bar, or plain words to
 * FittedLine, which cuts them to the width. No state is kept between calls: a line depends on the
 * arguments alone, so a caller redraws by calling again with newer figures.
 */
#include "ProgressText.h"

#include <algorithm>
#include <cstdio>

namespace {

const int kWidestBar = 40;
const int kNarrowestBar = 10;

std::string Formatted(const char* format, double value, const char* unit)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value, unit);
    return text;
}

} // namespace

std::string ByteCount(long long bytes)
{
    static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return std::to_string(bytes < 0 ? 0 : bytes) + " B";
    double value = static_cast<double>(bytes) / 1024;
    // 1048570 bytes are 1023.99 KiB, which the loop turns into "1.0 MiB"; TiB is the last unit,
    // however large the value.
    size_t unit = 0;
    // 1023.96 KiB would print as "1024.0 KiB": move up before rounding does.
    while (value >= 1023.95 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
        value /= 1024;
        ++unit;
    }
    return Formatted("%.1f %s", value, kUnits[unit]);
}

std::string FittedLine(const std::string& text, int columns)
{
    // Without the lower bound, a width of 0 would turn into a huge size_t and leave the text
    // uncut. The cut counts bytes, not characters.
    return text.substr(0, static_cast<size_t>(std::max(columns - 1, 0)));
}

std::string PercentLine(int percent, const std::string& detail, int columns)
{
    // Keeps filled between 0 and width, so that neither repeat count below goes negative.
    percent = std::min(std::max(percent, 0), 100);
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d%%", percent);
    const std::string figures = std::string(figure) + (detail.empty() ? "" : "  " + detail);
    // Room for "[" bar "] " figures before the last column.
    const int room = columns - 1 - 3 - static_cast<int>(figures.size());
    // At 30 columns "placing 51/102" makes 20 bytes of figures and leaves room for 6 marks, so the
    // figures stand alone; at 80 it leaves 56, cut to 40, of which 50% fills 20.
    if (room < kNarrowestBar)
        return FittedLine(figures, columns);
    const int width = std::min(room, kWidestBar);
    const int filled = percent * width / 100;
    return "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + figures;
}

namespace {

// done of total in whole percent, rounded down: 100 only once all is done.
int ShareOf(long long done, long long total)
{
    // Multiplies before dividing, as 51 / 102 alone would give 0 instead of 50. An unknown or zero
    // total gives 0.
    return total > 0 ? static_cast<int>(std::min(done, total) * 100 / total) : 0;
}

std::string TransferFigures(const CorProgress& progress, double bytesPerSecond)
{
    std::string text = ByteCount(progress.done) +
                       (progress.total > 0 ? " of " + ByteCount(progress.total) : std::string(" received"));
    if (bytesPerSecond >= 0)
        text += ", " + ByteCount(static_cast<long long>(bytesPerSecond)) + "/s";
    return text;
}

std::string FileCountLine(const std::string& verb, const CorProgress& progress, int columns)
{
    return PercentLine(ShareOf(progress.done, progress.total),
                       verb + " " + std::to_string(progress.done) + "/" + std::to_string(progress.total), columns);
}

} // namespace

std::string WorkLine(const CorProgress& progress, double bytesPerSecond, int columns)
{
    switch (progress.phase) {
    case COR_PHASE_LISTING:
        return FittedLine("listing the archive", columns);
    case COR_PHASE_EXTRACTING:
        return progress.total > 0 ? PercentLine(ShareOf(progress.done, progress.total), "extracting", columns)
                                  : FittedLine("extracting", columns);
    case COR_PHASE_PLACING:
        return FileCountLine("placing", progress, columns);
    case COR_PHASE_FINISHING:
        return FittedLine("finishing", columns);
    case COR_PHASE_DOWNLOADING:
        return progress.total > 0
                   ? PercentLine(ShareOf(progress.done, progress.total), TransferFigures(progress, bytesPerSecond),
                                 columns)
                   : FittedLine(TransferFigures(progress, bytesPerSecond), columns);
    case COR_PHASE_REMOVING:
        return FileCountLine("removing", progress, columns);
    }
    // Reached for a phase without a case above; ProgressBar::Draw skips an empty line, so the
    // earlier one stays on the console.
    return "";
}
