#pragma once

#include <string>

#include "corworks.h"

// The lines of cor's progress display, fitted to a console of a given number
// of columns. A line never reaches the last column: some consoles wrap there
// and every redraw would then add a line. Portable, no OS calls.

// A byte count for people: "512 B", "1.5 KiB", "12.0 MiB", "2.3 GiB".
std::string ByteCount(long long bytes);


// "[#####     ]  42%  detail": the bar shrinks to fit and gives way to the
// figures alone when fewer than ten marks would fit; cut at the columns.
std::string PercentLine(int percent, const std::string& detail, int columns);

// The text alone, for a transfer of unknown size; cut at the columns.
std::string FittedLine(const std::string& text, int columns);

// The line for one moment of an install, an uninstall or a download: the phase in words,
// a bar where a share is known, and the figures ("placing 51/102";
// "12.0 MiB of 33.0 MiB, 5.1 MiB/s"). bytesPerSecond < 0: no rate yet.
std::string WorkLine(const CorProgress& progress, double bytesPerSecond, int columns);
