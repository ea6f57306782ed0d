#pragma once

#include "Cor7zArchive.h"
#include "CorArchiveProperties.h"

// The analysis of an archive works on its entries and file name alone, so it
// runs on any listing, also one that never came from 7zr.

// The properties of an archive with these entries and this file name (null
// for none).
CorArchiveProperties AnalyzeArchiveEntries(const Cor7zEntryList& entries, const char* fileName);
// The mod's own English resource files, in listing order, when their names
// leave the choice open (none is named after the content root, and there
// are several): the first whose text holds chapter-title keys is the one,
// which only its extracted text tells; localizationFileName names the first,
// taken when none holds any. Empty when the names decide.
Cor7zEntryList LocalizationCandidates(const Cor7zEntryList& entries);

// The mod type that an archive with these properties is installed as: a
// GoldSrc mod counts as a bundle unless its game keeps GoldSrc mods (only
// Half-Life; kKeepsGoldSrcMods in the game table).
int ModTypeOf(const CorArchiveProperties& properties);
// Bundles for the games marked kBundlesInstallAsMods (the Half-Life 2 and
// Portal games) are placed as mods.
int InstallAsTypeOf(const CorArchiveProperties& properties);
// What GetArchiveType reports: the marker's type when there is exactly one
// marker, nothing when there are several, else the type found in the content.
int ArchiveTypeOf(const CorArchiveProperties& properties);
