// CorInspect: what an install of an archive would do, with nothing written.
#include <algorithm>
#include <memory>
#include <string>

#include "ArchiveInstallerFactory.h"
#include "CallArchive.h"
#include "CallLog.h"
#include "CallUser.h"
#include "ContentGame.h"
#include "Cor7zArchive.h"
#include "CorArchiveInstallerBase.h"
#include "CorList.h"
#include "ExportCall.h"
#include "GameTable.h"
#include "LocalizationChoice.h"
#include "SevenZipWatch.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// Appends a row of two texts. Keys are not unique: "game_candidate" and "entry" come once for each
// candidate and entry, so a reader of the report has to go through all rows.
void AddFact(CorList& list, const char* key, const Utf8Text& value)
{
    list.AddRow();
    list.AddText(Utf8Text::OfAscii(key));
    list.AddText(value);
}

// A name or path that the archive or the library gave, in the code page.
Utf8Text Named(const std::string& ansi)
{
    return AnsiToUtf8(AnsiText(ansi));
}

// One line of text for a candidate. With evidence "a" and "b" it ends in ": a; b", or in "
// (installed): a; b" when the app id is also among guess.installed; without evidence it ends at
// the colon.
std::string CandidateRow(const GameCandidate& candidate, const ContentGameGuess& guess)
{
    // The two lists are matched by app id, not by position or name.
    const bool installed = std::any_of(guess.installed.begin(), guess.installed.end(),
                                       [&](const GameCandidate& c) { return c.appId == candidate.appId; });
    std::string row = CandidateName(candidate.appId) + (installed ? " (installed):" : ":");
    for (size_t i = 0; i < candidate.evidence.size(); ++i)
        row += (i ? "; " : " ") + candidate.evidence[i];
    return row;
}

// Where the game comes from and why an install would be refused for it.
void AddGameFacts(CorList& list, const Cor7zArchive& archive, const ContentGameGuess& guess)
{
    // The archive's name alone cannot tell this: InspectionOf may already have set it from the
    // content, so a filled name counts as "name" only when the content was not looked at.
    const bool toldByName = !guess.lookedAtContent && !archive.GetGameName().empty();
    AddFact(list, "game_told_by", Utf8Text::OfAscii(toldByName ? "name" : (!guess.Game().empty() ? "content" : "")));
    for (const GameCandidate& candidate : guess.candidates)
        AddFact(list, "game_candidate", Named(CandidateRow(candidate, guess)));
    // The first reason that applies wins: the guess's own refusal, then a game missing from the
    // table, then a game that Steam has not installed. The row is written even when there is none,
    // with an empty value.
    std::string refusal = guess.Refusal();
    const SteamGame* game = FindSteamGame(archive.GetGameName().c_str());
    // The null test has to stay ahead of the next branch, which reads game->appId.
    if (refusal.empty() && !game)
        refusal = "neither the archive's name nor its content tells which game it is for";
    else if (refusal.empty() && !IsAppInstalled(game->appId))
        refusal = "Steam has not installed " + archive.GetGameName();
    AddFact(list, "install_refused", Named(refusal));
}

// Builds the whole report from an opened archive. It takes the archive by non-const reference
// because a game guessed from the content is stored in it.
std::unique_ptr<CorList> InspectionOf(Cor7zArchive& archive, const AnsiText& path, const AnsiText& user)
{
    const ContentGameGuess guess = GuessGameFromContent(archive);
    // Stored before the installer is chosen and the game's name is read, so that the rows for
    // game, target folder and refusal work from the guessed game. An empty guess leaves the
    // archive's own name in place.
    if (!guess.Game().empty())
        archive.SetGameFromContent(guess.Game());
    const ArchiveInstallerChoice choice = ChooseArchiveInstaller(archive);
    const std::string game = archive.GetGameName();
    // Owned here until the end, so an exception while rows are added frees the list.
    std::unique_ptr<CorList> list(new CorList);
    AddFact(*list, "archive", AnsiToUtf8(path));
    // A marker entry of the archive may name the game.
    AddFact(*list, "game", Named(game));
    AddFact(*list, "mod_type", Utf8Text::OfAscii(std::to_string(archive.GetModType())));
    AddFact(*list, "install_as", Utf8Text::OfAscii(std::to_string(archive.GetInstallAsType())));
    AddFact(*list, "proper_bundle", Utf8Text::OfAscii(archive.IsProperBundle() ? "1" : "0"));
    AddFact(*list, "content_root", Named(archive.GetArchiveProperties()->bundleRoot));
    AddFact(*list, "installer", Utf8Text::OfAscii(choice.structured ? "with structure" : "without structure"));
    AddFact(*list, "post_installer", Utf8Text::OfAscii(PostInstallerKindName(choice.postInstaller)));
    AddFact(*list, "target_folder", Named(GetTargetFolderForArchive(&archive, game.c_str(), user.c_str())));
    const Cor7zArchiveEntry* marker = archive.GetArchiveProperties()->markerEntry;
    // Both the marker and its path may be null, and a std::string must not be built from null;
    // either case gives an empty value.
    AddFact(*list, "marker", Named(marker && marker->GetPath() ? marker->GetPath() : ""));
    AddFact(*list, "localisation_file", Named(LocalizationFileOfArchive(archive)));
    AddGameFacts(*list, archive, guess);
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        const std::string entryPath = entry->GetPath() ? entry->GetPath() : "";
        // The trailing backslash is what tells a folder from a file in the list: a folder "maps"
        // is listed as "maps\".
        AddFact(*list, "entry", Named(entry->GetType() == e7Z_ENTRY_FOLDER ? entryPath + "\\" : entryPath));
    }
    return list;
}

// Checks the arguments, finds user and archive, opens the archive and reports on it. *report is
// written only on the way to COR_OK; the earlier returns leave it as CorInspect set it.
int Inspect(const CorInstallOptions& options, CorList** report)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    AnsiText password;
    // A null password passes here as "", so the text alone no longer shows whether one was given.
    if (!ArgumentToAnsi(options.password, password))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    CallArchive named;
    const int archiveStatus = FindCallArchive(options, named);
    if (archiveStatus != COR_OK)
        return archiveStatus;
    // Watched, so that a damaged or locked archive tells why 7-Zip listed nothing.
    const SevenZipWatch watch([](const SevenZipWatch::Progress&) { return true; });
    // The watch above has to exist before this line, as opening the archive is what it observes.
    // The password goes on as null when the caller gave none, which keeps "no password" apart from
    // an empty one.
    Cor7zArchive archive(named.path.c_str(), options.password ? password.c_str() : nullptr, named.OtherName());
    if (watch.FailureCause() || watch.Failed()) {
        // A cause that the watch names goes first; a failure without one is told as
        // COR_ARCHIVE_DAMAGED. The subject is the caller's own UTF-8 text, not the converted path.
        const int cause = watch.FailureCause() ? watch.FailureCause() : COR_ARCHIVE_DAMAGED;
        SetStatusDetail(cause, options.archive);
        return cause;
    }
    *report = InspectionOf(archive, named.path, user).release();
    return COR_OK;
}

} // namespace

// *report is set to null before the options are read, so a caller finds null after a refused call
// and not an old pointer.
int CorInspect(const CorInstallOptions* options, CorList** report)
{
    return GuardedCall([&]() -> int {
        if (!report)
            return COR_MISSING_ARGUMENT;
        *report = nullptr;
        return LoggedCall(options, kFirstInstallOptionsSize,
                          [&](const CorInstallOptions& read) { return Inspect(read, report); });
    });
}
