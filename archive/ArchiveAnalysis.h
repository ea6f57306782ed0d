#pragma once

#include <memory>

#include "Cor7zArchive.h"

// The entries directly inside the archive's top-level marker folder "Corvan".
std::unique_ptr<Cor7zEntryList> GetMarkerFolderEntries(const Cor7zArchive& archive);

// The mod type of an archive without a marker entry, from its content alone:
// gameinfo.txt 3, liblist.gam 6 (whichever the listing shows first), no
// entries 0, nothing but nested archives besides text files 5, otherwise 4.
int ModTypeFromContent(const Cor7zArchive& archive);
