#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Cor7zArchive;

// Which English resource file gives a mod's chapter titles, where the
// analysis left the choice to the files' text (their names did not tell).

// The index of the first file whose text holds a chapter-title key that the
// upgrade renames; paths.size() when none does (or none can be read). Reads
// at most the first 16 MB of each.
size_t FirstFileWithChapterTitles(const std::vector<std::string>& paths);

// The localisation file of the archive once installed into installFolder:
// the candidate with chapter titles in installFolder's resource folder, else
// the analysis' pick.
std::string InstalledLocalizationFile(const Cor7zArchive& archive, const std::string& installFolder);

// The localisation file that an install of the archive takes, the open
// choice settled by reading the candidates extracted alone (one 7zr start,
// only when there is a choice); nothing else is written.
std::string LocalizationFileOfArchive(const Cor7zArchive& archive);
