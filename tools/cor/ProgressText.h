#pragma once

#include <string>

// The lines of cor's progress display, fitted to a console of a given number
// of columns. A line never reaches the last column: some consoles wrap there
// and every redraw would then add a line. Portable, no OS calls.

// A byte count for people: "512 B", "1.5 KiB", "12.0 MiB", "2.3 GiB".
std::string ByteCount(long long bytes);

// "1.5 MiB received, 300.0 KiB/s"; no rate before a tenth of a second has passed.
std::string ReceivedText(long long bytes, double seconds);

// "[#####     ]  42%  detail": the bar shrinks to fit and gives way to the
// figures alone when fewer than ten marks would fit; cut at the columns.
std::string PercentLine(int percent, const std::string& detail, int columns);

// The text alone, for a transfer of unknown size; cut at the columns.
std::string FittedLine(const std::string& text, int columns);

// Counts the entries an install has placed from the percents the library
// reports: the first report is the start, every later one a placed entry,
// except a 100 after a 100, the end repeating the last entry's.
class PlacedEntries {
public:
    void Hear(int percent);
    // "123 placed"; "" before the first entry is placed.
    std::string Text() const;

private:
    int mReports = 0;
    int mLastPercent = -1;
    int mPlaced = 0;
};
