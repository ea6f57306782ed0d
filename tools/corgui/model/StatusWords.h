#pragma once

#include <string>

#include "corworks.h"

// The words a player reads for what the library said: its status texts with
// the subject of the failure and the phases of a long call.

// The text of a failed call, as one sentence ending in a full stop: the
// library's words for status as a result of function, then what the failure
// concerns (CorLastStatus of this thread, so call it right after the call).
std::string FailureWords(const char* function, int status);

// "Extracting", "Downloading", ...; "Working" for a phase the library added later.
std::string PhaseName(int phase);

// The phase with how far it got: "Extracting: 40%", "Placing files: 3 of 12",
// "Downloading: 1.5 of 4.0 MB", "Downloading: 300 KB" while the size is unknown.
std::string ProgressLine(const CorProgress& progress);

// How far the call got, 0 to 100, or -1 when nothing tells (no total).
int ProgressPercent(const CorProgress& progress);

