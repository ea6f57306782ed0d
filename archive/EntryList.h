#pragma once

#include "Cor7zArchive.h"

// Queries over a list of entries, apart from the archive that lists them, so
// that the analysis of a listing needs nothing but its entries.

// Direct children of a folder (lower-cased like entry paths); the folder's own
// entry only with includeSelf.
Cor7zEntryList EntriesUnderPath(const Cor7zEntryList& entries, const char* folderPath, bool includeSelf);
