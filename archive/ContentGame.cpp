/*
 * Guesses an archive's game from its maps and mod files when neither name nor marker tells it. The
 * entry list is first sorted into facts, one extraction then lets the readers fill them from disk,
 * and the candidates drawn from them are narrowed to the installed games. Game and Refusal only
 * interpret that finished result.
 */
#include "ContentGame.h"

#include <fstream>

#include "AsciiCase.h"
#include "Cor7zArchive.h"
#include "CorStorePrefs.h"
#include "GameTable.h"
#include "ModDescription.h"
#include "OwnedString.h"
#include "PathText.h"

namespace {

// The maps read at most; the others count by their names. Each map is
// extracted whole, and a pack of hundreds says no more than its first ones.
constexpr size_t kMapsRead = 16;
// An entity lump larger than this is read no further (real ones stay below
// a megabyte); the mod files likewise.
constexpr size_t kMaxLumpBytes = 4 * 1024 * 1024;
constexpr size_t kMaxModFileBytes = 64 * 1024;

bool IsMapEntry(const Cor7zArchiveEntry& entry)
{
    return entry.GetType() == e7Z_ENTRY_FILE && EndsWithIgnoringCase(entry.GetPath(), ".bsp");
}

bool IsModFileEntry(const Cor7zArchiveEntry& entry)
{
    if (entry.GetType() != e7Z_ENTRY_FILE)
        return false;
    const std::string name = entry.GetFileName();
    return EqualsIgnoringCase(name, "gameinfo.txt") || EqualsIgnoringCase(name, "liblist.gam");
}

// Up to size bytes at offset; fewer when the file ends before.
std::string ReadPart(std::ifstream& file, uint64_t offset, size_t size)
{
    std::string bytes(size, '\0');
    // An earlier short read leaves the stream failed, and seekg would then do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(&bytes[0], static_cast<std::streamsize>(size));
    // A short read sets the fail state, and gcount tells what did arrive: a 300-byte liblist.gam
    // asked for 65,536 bytes gives a string of 300.
    bytes.resize(file ? size : static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

void ReadMap(const std::string& path, MapFacts& map)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return;
    // The file was opened at its end, so tellg gives its size; a failure's -1 becomes 0.
    const uint64_t size = static_cast<uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    map.header = ReadMapHeader(ReadPart(file, 0, kMapHeaderBytes));
    map.headerRead = true;
    if (EntityLumpFits(map.header, size))
        map.entities = ReadEntityLump(
            ReadPart(file, map.header.entityOffset, std::min<size_t>(map.header.entityLength, kMaxLumpBytes)));
}

void ReadModFile(const std::string& path, ModFileFacts& modFile)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    const std::string text = ReadPart(file, 0, kMaxModFileBytes);
    if (EndsWithIgnoringCase(modFile.path, "gameinfo.txt"))
        modFile.steamAppId = SteamAppIdOfGameInfo(text);
    else
        modFile.gameDll = GameDllOfLiblist(text);
}

} // namespace

std::string ContentGameGuess::Game() const
{
    // Several installed candidates are never ranked: the guess stays empty and Refusal names them
    // instead.
    if (installed.size() != 1)
        return std::string();
    const SteamGame* game = FindSteamGameByAppId(installed.front().appId);
    return game ? game->name : std::string();
}

std::string ContentGameGuess::Refusal() const
{
    if (!lookedAtContent || candidates.empty() || !Game().empty())
        return std::string();
    if (installed.empty())
        return "the content points at " + DescribeCandidates(candidates) + ", none of which Steam has installed";
    return "the content points at several installed games: " + DescribeCandidates(installed);
}

bool IsAppInstalled(int appId)
{
    const SteamGame* game = FindSteamGameByAppId(appId);
    return game && !TakeOwnedString(CorStorePrefs::GetMapsFolderForGame(game->name)).empty();
}

ContentGameGuess GuessGameFromContent(const Cor7zArchive& archive)
{
    ContentGameGuess guess;
    // Returning here leaves lookedAtContent false, which keeps Refusal silent. Several markers
    // also count as told.
    if (!archive.GetGameName().empty() || archive.GetArchiveProperties()->markerEntryCount > 0)
        return guess;
    ContentFacts facts;
    Cor7zEntryList toRead;
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        if (IsMapEntry(*entry)) {
            // Every map gets its facts, but only the first 16 are extracted. Of 40 maps, the last
            // 24 keep headerRead false, because ReadMap finds no file for them.
            facts.maps.push_back(MapFacts{entry->GetPath(), false, {}, {}});
            if (facts.maps.size() <= kMapsRead)
                toRead.push_back(entry);
        } else if (IsModFileEntry(*entry)) {
            facts.modFiles.push_back(ModFileFacts{entry->GetPath(), 0, {}});
            toRead.push_back(entry);
        }
    }
    if (toRead.empty())
        return guess;
    // The folder exists only during this callback, so everything needed must be copied into facts
    // here. The result is not checked: a file that did not arrive leaves its facts at their
    // defaults, and the guess goes on with the names.
    archive.ExtractEntriesForReading(toRead, [&facts](const std::string& folder) {
        for (MapFacts& map : facts.maps)
            ReadMap(JoinPath(folder.c_str(), map.path.c_str()), map);
        for (ModFileFacts& modFile : facts.modFiles)
            ReadModFile(JoinPath(folder.c_str(), modFile.path.c_str()), modFile);
    });
    guess.lookedAtContent = true;
    guess.candidates = CandidateGames(facts);
    guess.installed = InstalledCandidates(guess.candidates, IsAppInstalled);
    return guess;
}
