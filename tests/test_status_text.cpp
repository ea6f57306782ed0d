// The words for the flat exports' statuses, as cor and any front end show them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corworks.h"

namespace {

// A null function asks for the text that holds whatever function returned the status.
struct StatusCase {
    int status;
    const char* function;
    const char* text;
};

// Every row of the library's table, word for word: two texts swapped, or one
// cut short, show here.
TEST(StatusText, EachFunctionAndStatusGetsItsOwnText)
{
    // The same number means different things for different functions: -1 has one text for
    // InstallArchive and another for DownloadFile. A function's own text goes before the general
    // one, as COR_CANCELLED shows with its separate words for InstallArchive, DownloadFile and
    // null. A status without either gives "unknown status". A change of wording in the library has
    // to be made here too, to the letter.
    const StatusCase cases[] = {
        {-1, "InstallArchive",
         "nothing was installed: no such archive, nothing in it to install, no target folder for its game, a game "
         "Steam has not installed, an installed name that an installation of another archive holds, a placed path "
         "of 260 characters or more, or a user name that is no plain folder name"},
        {COR_INSTALL_EXTRACT_FAILED, "InstallArchive",
         "7-Zip could not extract the archive: it is damaged, cut off, or locked by a password; nothing was recorded"},
        {COR_CANCELLED, "InstallArchive",
         "cancelled before it finished: what it had placed was removed again and nothing of it is listed; over an "
         "earlier installation of the same archive that it had begun to replace, that one is listed as incomplete: "
         "install it again or uninstall it"},
        {COR_CANCELLED, "CorInstall",
         "cancelled before it finished: what it had placed was removed again and nothing of it is listed; over an "
         "earlier installation of the same archive that it had begun to replace, that one is listed as incomplete: "
         "install it again or uninstall it"},
        {COR_INCOMPLETE, "CorPlay",
         "the installation did not finish installing, so it was not started: install the archive again or uninstall "
         "it"},
        {COR_INSTALL_INCOMPLETE, "InstallArchive",
         "some files of the archive did not arrive or were left out (the install log names those left out); what "
         "did is recorded and can be uninstalled"},
        {-1, "InstallBSP",
         "the map was not installed: no such file, an unknown user or game, a folder of its name already taken, a "
         "path too long, or the copy failed"},
        {-1, "SetMapAsPlayed", "no record file for that installation"},
        {COR_RECORD_NOT_WRITTEN, "SetMapAsPlayed", "the record file could not be rewritten; it is unchanged"},
        {-1, "SetRatingForMap", "no record file for that installation"},
        {COR_RECORD_NOT_WRITTEN, "SetRatingForMap", "the record file could not be rewritten; it is unchanged"},
        {COR_UNINSTALL_NOT_INSTALLED, "UninstallArchive", "no installation of that name; nothing was deleted"},
        {COR_UNINSTALL_INCOMPLETE, "UninstallArchive",
         "files of the installation are in use or protected, or nothing shows that what its records name is its own; "
         "it stays listed and can be uninstalled again"},
        {COR_UNINSTALL_MANIFEST_UNREADABLE, "UninstallArchive",
         "the installation's manifest cannot be read, so nothing shows what it placed; nothing was deleted"},
        {-1, "RunMapOrModForGame",
         "Steam was not started: no Steam, a missing map, no recorded folder for the mod, or a double quote in a name"},
        {-1, "DownloadFile", "no URL or file given, or the file cannot be written; nothing was fetched"},
        {COR_DOWNLOAD_HTTP_ERROR, "DownloadFile", "the server answered with an HTTP error"},
        {COR_CANCELLED, "DownloadFile", "cancelled; what arrived is kept for the next download to resume"},
        // The texts that hold for every function.
        {COR_CANCELLED, nullptr, "cancelled at a safe point; nothing half-done is left"},
        {COR_UNKNOWN_GAME, nullptr,
         "the archive's file name does not say which game it is for: rename it to begin with the game's prefix, such "
         "as hl2-"},
        {COR_GAME_NOT_INSTALLED, nullptr, "the archive's game is not installed in Steam: install the game first"},
        {COR_NOTHING_TO_INSTALL, nullptr, "the archive holds no map, mod or content that the game reads"},
        {COR_ARCHIVE_DAMAGED, nullptr, "the archive is damaged or cut off, or is no archive: download it again"},
        {COR_PASSWORD_NEEDED, nullptr, "the archive's files are locked by a password: give its password"},
        {COR_HEADERS_ENCRYPTED, nullptr,
         "the archive is locked by a password, even its list of files: give its password"},
        {COR_WRONG_PASSWORD, nullptr, "the password is wrong for this archive: check it and try again"},
        {COR_PATH_TOO_LONG, nullptr,
         "a path would reach 260 characters, which Windows cannot handle: move the Steam library or the archive to a "
         "shorter path"},
        {COR_UNKNOWN_USER, nullptr, "the user name is no Steam user's folder name"},
        {COR_NO_STEAM, nullptr, "no Steam installation was found: install Steam or start it once"},
        {COR_TARGET_BUSY, nullptr, "another download is writing the same file"},
        {COR_TARGET_NOT_REMOVABLE, nullptr,
         "the archive would go into a folder that uninstalling could not remove again, such as a path with a short "
         "(8.3) name: move the Steam library to a path the code page for programs can hold"},
        {COR_MANIFEST_UNREADABLE, nullptr,
         "the installation's manifest cannot be read, so nothing shows what it placed; nothing was removed"},
        {COR_NAME_TAKEN, nullptr,
         "an installation of another archive has that installed name; nothing was written: uninstall it first, or "
         "rename the archive"},
        {COR_GAME_UNDECIDED, nullptr,
         "the archive's name does not say which game it is for, and its maps point at several games Steam has "
         "installed, or only at games it has not; nothing was written: name the game"},
        {COR_NOT_A_BACKUP, nullptr, "the file is no backup of a user's records: choose one that a backup made"},
        {COR_BACKUP_OF_ANOTHER_USER, nullptr,
         "the backup holds the records of another user: name the user they are to go to"},
        {COR_RECORDS_NEWER, nullptr,
         "records the backup would replace changed after it was made; nothing was put back: force the restore to "
         "replace them"},
        {COR_OK, nullptr, "done"},
        {COR_MISSING_ARGUMENT, nullptr, "a required argument is missing"},
        // A function without texts of its own gets those of every function.
        {COR_OK, "InstallArchive", "done"},
        {COR_MISSING_ARGUMENT, "GetLinesInFile", "a required argument is missing"},
        {COR_WRONG_PASSWORD, "InstallArchive", "the password is wrong for this archive: check it and try again"},
        {COR_TARGET_BUSY, "DownloadFile", "another download is writing the same file"},
        {COR_UNKNOWN_USER, "NoSuchFunction", "the user name is no Steam user's folder name"},
        // A status of another function, or of none, is not guessed at.
        {COR_UNINSTALL_INCOMPLETE, "InstallBSP", "unknown status"},
        {COR_INSTALL_EXTRACT_FAILED, nullptr, "unknown status"},
        {COR_DOWNLOAD_HTTP_ERROR, "NoSuchFunction", "unknown status"},
        {1, nullptr, "unknown status"},
    };
    for (const StatusCase& c : cases) {
        // The trace names the row, since many rows share a status. The null function is replaced
        // by a word because a null pointer cannot be appended to a string.
        SCOPED_TRACE(std::to_string(c.status) + " of " + (c.function ? c.function : "null"));
        const char* text = CorStatusText(c.status, c.function);
        // This stops the test at a null text, which the string comparison below could only report
        // as a mismatch.
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(c.text, text);
    }
}

// The exact wording belongs to libcurl and may differ between its versions, so the test asks only
// that each text is known, not empty, and that two different codes do not get the same words.
TEST(StatusText, GivesLibcurlsWordsForItsOtherDownloadCodes)
{
    for (int status : {COR_DOWNLOAD_HOST_NOT_FOUND, COR_DOWNLOAD_NO_CONNECTION, COR_DOWNLOAD_TIMED_OUT}) {
        const std::string text = CorStatusText(status, "DownloadFile");
        EXPECT_NE("unknown status", text) << status;
        EXPECT_FALSE(text.empty()) << status;
    }
    // One side is made a std::string so that the characters are compared. Two plain pointers would
    // differ even for equal texts at different addresses.
    EXPECT_NE(std::string(CorStatusText(COR_DOWNLOAD_HOST_NOT_FOUND, "DownloadFile")),
              CorStatusText(COR_DOWNLOAD_TIMED_OUT, "DownloadFile"));
}

// One enum of the header's status section: its values, and the exported
// functions that the comment above it names (none: every function's).
struct StatusBlock {
    // These are kept in the order of the comment, with repeats. A repeated name only makes the
    // same check run twice.
    std::vector<std::string> functions;
    std::vector<std::pair<std::string, int>> values;
};

// A file that cannot be opened gives an empty string and no error, so callers must check that they
// found what they looked for.
std::string ReadText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool IsNameCharacter(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // holds for bytes above 0x7F.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits text at every character that cannot be part of a name: "CorPlay: COR_OK" gives CorPlay
// and COR_OK. Ordinary words and numbers come out as well, so callers keep only what is in a set
// they know.
std::vector<std::string> NamesIn(const std::string& text)
{
    std::vector<std::string> names;
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        if (end > at)
            names.push_back(text.substr(at, end - at));
        // The character at end is a separator or the end of the text, so it can be skipped. At a
        // separator end equals at, nothing is added, and this still moves on by one.
        at = end + 1;
    }
    return names;
}

// The names declared as "COR_C_API <type> Name(".
std::set<std::string> ExportedFunctions(const std::string& header)
{
    std::set<std::string> functions;
    for (size_t at = header.find("COR_C_API "); at != std::string::npos; at = header.find("COR_C_API ", at + 1)) {
        const size_t parenthesis = header.find('(', at);
        // The name is found backwards from the parenthesis, which avoids parsing the return type:
        // in "COR_C_API const char* Name(" the walk stops at the space before Name. It cannot go
        // back beyond the macro itself.
        size_t start = parenthesis;
        while (start > at && IsNameCharacter(header[start - 1]))
            --start;
        functions.insert(header.substr(start, parenthesis - start));
    }
    return functions;
}

// The status enums of the header from the text start up to the text end.
std::vector<StatusBlock> StatusBlocks(const std::string& header, const char* start, const char* end)
{
    // The header's own declarations decide which words of a comment are function names, so no
    // second list of exports has to be kept here.
    const std::set<std::string> exported = ExportedFunctions(header);
    const size_t sectionStart = header.find(start);
    // The search for the end starts one character after the start, so the end is looked for behind
    // the opening heading and not in front of it.
    const size_t sectionEnd = header.find(end, sectionStart + 1);
    // These checks record a failure but do not stop. With a start that was not found, the loop
    // below finds no enum and the result is empty.
    EXPECT_NE(std::string::npos, sectionStart) << start;
    EXPECT_NE(std::string::npos, sectionEnd) << end;
    std::vector<StatusBlock> blocks;
    size_t at = sectionStart;
    // When no enum is left, find returns npos, the largest size_t, which is not below sectionEnd.
    // One comparison thus ends the loop both at the section's end and at the end of the header.
    while ((at = header.find("enum {", at)) < sectionEnd) {
        StatusBlock block;
        // The nearest comment that ends before the enum is taken as its own. Every enum in the
        // section therefore needs a comment directly above it, or it would be given the functions
        // of the one before.
        const size_t commentEnd = header.rfind("*/", at);
        const size_t commentStart = header.rfind("/*", commentEnd);
        const std::string comment = header.substr(commentStart, commentEnd - commentStart);
        for (const std::string& name : NamesIn(comment))
            if (exported.count(name))
                block.functions.push_back(name);
        // The body runs from "enum {" to the first "};" after it. Its opening line holds no status
        // name and is skipped like any other line without one.
        const size_t close = header.find("};", at);
        std::istringstream body(header.substr(at, close - at));
        std::string line;
        while (std::getline(body, line)) {
            const size_t name = line.find("COR_");
            const size_t equals = line.find('=');
            // The first character that is not a space tells a comment line from a value. On an
            // empty line this is npos, but such a line has no COR_ either, and that is tested
            // first, so the index is never used.
            const size_t text = line.find_first_not_of(' ');
            // Comment lines inside the enum may name statuses too.
            if (name == std::string::npos || line[text] == '/' || line[text] == '*')
                continue;
            size_t nameEnd = name;
            while (nameEnd < line.size() && IsNameCharacter(line[nameEnd]))
                ++nameEnd;
            // A status must have its number written out, because the text alone cannot show what
            // an enum would count up to. In "COR_X = -3," the number is read from behind the
            // equals sign: stoi skips the space, takes -3 and stops at the comma.
            EXPECT_NE(std::string::npos, equals) << "a status without its value: " << line;
            if (equals != std::string::npos)
                block.values.emplace_back(line.substr(name, nameEnd - name), std::stoi(line.substr(equals + 1)));
        }
        blocks.push_back(block);
        // The next search starts at the end of this enum, so the same one is not found again.
        at = close;
    }
    return blocks;
}

// The statuses stand in two places of the header, each with its own bounds. The first section ends
// at the next dashed heading, the second at the words about progress phases. Rewording any of
// these four texts in the header makes the tests here fail.
std::vector<StatusBlock> HeaderStatusBlocks(const std::string& header)
{
    std::vector<StatusBlock> blocks = StatusBlocks(header, "---- Statuses ----", "/* ---- ");
    for (const StatusBlock& block :
         StatusBlocks(header, "More statuses of the second family", "The phases a progress callback hears"))
        blocks.push_back(block);
    return blocks;
}

// A status added to the header without words in the library shows here.
TEST(StatusText, EveryStatusOfTheHeaderHasWords)
{
    const std::string header = ReadText(COR_PUBLIC_HEADER);
    // ReadText gives an empty string for a missing header, so this stops the test with the path
    // instead of letting it go on without data.
    ASSERT_NE(std::string::npos, header.find("---- Statuses ----")) << COR_PUBLIC_HEADER;
    const std::vector<StatusBlock> blocks = HeaderStatusBlocks(header);
    size_t count = 0;
    for (const StatusBlock& block : blocks) {
        // The pointers refer to strings owned by blocks, which outlives the loop and is not
        // changed, so they stay valid. An enum whose comment names no function is asked about
        // once, with null.
        const std::vector<const char*> askers = [&] {
            std::vector<const char*> functions;
            for (const std::string& function : block.functions)
                functions.push_back(function.c_str());
            if (functions.empty())
                functions.push_back(nullptr);
            return functions;
        }();
        for (const auto& value : block.values) {
            // Statuses are counted, not questions: an enum of 3 values whose comment names 2
            // functions adds 3 here but makes 6 lookups.
            ++count;
            for (const char* function : askers)
                EXPECT_STRNE("unknown status", CorStatusText(value.second, function))
                    << value.first << " of " << (function ? function : "every function");
        }
    }
    // The statuses were found: a header laid out otherwise fails here
    // instead of checking nothing.
    EXPECT_GE(count, 37u);
}

// What a status of a function of the second family must say: words its
// text holds.
struct OwnStatus {
    // The words need only occur somewhere in the text, so the library's wording can change around
    // them. They should be words that the text of a neighbouring status does not share.
    int status;
    const char* words;
};

struct SecondFamilyFunction {
    const char* function;
    std::vector<OwnStatus> statuses; // every status it returns
    // Many of the general texts speak of an archive. For a function that handles none, this
    // catches such a text being handed out where it makes no sense.
    const char* never;               // words none of its texts may hold; null: none
};

const std::vector<OwnStatus> kAlways = {
    {COR_OK, "done"}, {COR_MISSING_ARGUMENT, "missing"}, {COR_FAILED, "failed"}};

// The first list is taken by value, so the shared lists stay as they are. Entries are appended and
// never replaced: if a status occurs twice, the text must hold the words of both. That is why
// CorSetRating writes out its first three statuses in place of kAlways, whose "missing" would be
// demanded beside "between 0 and 255".
std::vector<OwnStatus> With(std::vector<OwnStatus> statuses, const std::vector<OwnStatus>& more)
{
    statuses.insert(statuses.end(), more.begin(), more.end());
    return statuses;
}

const std::vector<OwnStatus> kUser = {
    {COR_NOT_IN_CODE_PAGE, "code page"}, {COR_UNKNOWN_USER, "user name"}, {COR_NO_STEAM, "no Steam installation"}};
// This copies kUser while it is being initialised. The lists of one source file are built from top
// to bottom, so each must stand below those it is made from, and the big table below all of them.
const std::vector<OwnStatus> kInstallation = With(kUser, {{COR_NOT_INSTALLED, "no installation of that name"}});
const std::vector<OwnStatus> kOptions = {{COR_OPTIONS_TOO_SMALL, "sizeof"}};
// COR_NOT_IN_CODE_PAGE is in kUser too, so a function given both lists has it twice. The words are
// the same, so it is merely checked twice.
const std::vector<OwnStatus> kLogged = {{COR_NOT_IN_CODE_PAGE, "code page"}, {COR_NOT_WRITTEN, "log file"}};
const std::vector<OwnStatus> kSteam = {{COR_NO_STEAM, "no Steam installation"}};
// The words pick out what sets each text apart. An encrypted file list also asks for the password,
// so its entry looks for "even its list of files". An unknown game has to point to CorGetGames
// here, which the general text does not do.
const std::vector<OwnStatus> kArchive = {{COR_NO_SUCH_FILE, "no such file"},
                                         {COR_UNKNOWN_GAME, "CorGetGames"},
                                         {COR_ARCHIVE_DAMAGED, "damaged"},
                                         {COR_PASSWORD_NEEDED, "give its password"},
                                         {COR_HEADERS_ENCRYPTED, "even its list of files"},
                                         {COR_WRONG_PASSWORD, "password is wrong"}};
// Two outcomes of a restore are easily swapped: records that could not be put back, and records
// put back although files are missing. Each entry uses a phrase that fits just one of them.
const std::vector<OwnStatus> kRestore = {
    {COR_NO_SUCH_FILE, "no such file"},        {COR_NOT_A_BACKUP, "no backup"},
    {COR_BACKUP_OF_ANOTHER_USER, "another user"}, {COR_RECORDS_NEWER, "changed after it was made"},
    {COR_INCOMPLETE, "could not be put back"},  {COR_FILES_MISSING, "put back, but"}};
const std::vector<OwnStatus> kMapRecord = {{COR_NO_SUCH_MAP, "no map of that name"},
                                           {COR_NOT_WRITTEN, "could not be written"}};

// Every function of the second family with every status it returns (and
// CorLastStatus gives after it). A status of none of its own gets no words
// of another function's failure: "unknown status".
const SecondFamilyFunction kSecondFamily[] = {
    {"CorGetSteamUsers", With(kAlways, kSteam), "archive"},
    {"CorGetGames", kAlways, "archive"},
    {"CorGetLibraries", With(kAlways, kSteam), "archive"},
    {"CorGetPrefixes", kAlways, "archive"},
    {"CorGetSourceModsFolder", With(kAlways, kSteam), "archive"},
    {"CorGetSteamFolder", With(kAlways, kSteam), "archive"},
    {"CorGetSteamExe", With(kAlways, kSteam), "archive"},
    {"CorInstall",
     With(With(With(With(kAlways, kOptions), kUser), kArchive),
          {{COR_INCOMPLETE, "did not arrive"},
           {COR_CANCELLED, "cancelled before it finished"},
           {COR_GAME_NOT_INSTALLED, "install the game first"},
           {COR_NAME_TAKEN, "another archive has that installed name"},
           {COR_NOTHING_TO_INSTALL, "holds no map, mod or content"},
           {COR_PATH_TOO_LONG, "260 characters"},
           {COR_NOT_WRITTEN, "log file"},
           {COR_TARGET_NOT_REMOVABLE, "could not remove again"},
           {COR_GAME_UNDECIDED, "its maps point at several games"},
           {COR_FILE_TAKEN, "another installation or the game placed"},
           {COR_TARGET_BUSY, "another download"},
           {COR_HTTP_ERROR, "HTTP error"},
           {COR_DOWNLOAD_FAILED, "transfer failed"},
           {COR_SHA256_MISMATCH, "SHA-256 is not the one given"},
           {COR_ADDRESS_NAMES_NO_FILE, "no plain file name"}}),
     nullptr},
    {"CorInstallMap",
     With(With(With(kAlways, kOptions), kUser),
          {{COR_NO_SUCH_FILE, "no such file"},
           {COR_UNKNOWN_GAME, "game"},
           {COR_GAME_NOT_INSTALLED, "the map's game"},
           {COR_NAME_TAKEN, "map"},
           {COR_PATH_TOO_LONG, "260 characters"},
           {COR_SHA256_MISMATCH, "SHA-256 is not the one given"},
           {COR_NOT_WRITTEN, "log file"},
           {COR_CANCELLED, "cancelled"}}),
     nullptr},
    {"CorInspect", With(With(With(With(kAlways, kOptions), kLogged), kUser), kArchive), nullptr},
    {"CorListInstallations", With(kAlways, kUser), "archive"},
    {"CorListMaps", With(kAlways, kInstallation), "archive"},
    {"CorGetInstallation", With(kAlways, kInstallation), "archive"},
    {"CorUninstall",
     With(With(With(kAlways, kOptions), kInstallation),
          {{COR_INCOMPLETE, "stays listed and can be uninstalled again"},
           {COR_CANCELLED, "before anything was removed"},
           {COR_MANIFEST_UNREADABLE, "manifest cannot be read"},
           {COR_PATH_TOO_LONG, "installed name or the user name"},
           {COR_NOT_WRITTEN, "log file"}}),
     "archive"},
    {"CorSetPlayed", With(With(kAlways, kInstallation), kMapRecord), "archive"},
    {"CorSetRating",
     With(With({{COR_OK, "done"}, {COR_MISSING_ARGUMENT, "between 0 and 255"}, {COR_FAILED, "failed"}},
               kInstallation),
          kMapRecord),
     "archive"},
    {"CorPlay",
     With(With(With({{COR_OK, "done"}, {COR_MISSING_ARGUMENT, "missing"}, {COR_FAILED, "Steam did not start"}},
                    With(kOptions, kLogged)),
               kInstallation),
          {{COR_INCOMPLETE, "so it was not started"},
           {COR_FILES_MISSING, "cannot be played"},
           {COR_NO_SUCH_MAP, "no map of that name"}}),
     nullptr},
    {"CorVerify",
     With(With(With(With(kAlways, kOptions), kLogged), kInstallation),
          {{COR_INCOMPLETE, "did not finish installing"}, {COR_CANCELLED, "verify changes nothing"}}),
     nullptr},
    {"CorCleanup", With(kAlways, {{COR_NOT_IN_CODE_PAGE, "code page"}}), nullptr},
    {"CorBackup", With(With(kAlways, kUser), {{COR_NOT_WRITTEN, "older backup there stays"}}), "archive"},
    {"CorRestore", With(With(kAlways, kUser), kRestore), nullptr},
    {"CorRestoreListed", With(With(kAlways, kUser), kRestore), nullptr},
    {"CorRestoreWithOptions", With(With(With(With(kAlways, kOptions), kLogged), kUser), kRestore), nullptr},
    {"CorBackupWithOptions", With(With(With(kAlways, kOptions), kUser), {{COR_NOT_WRITTEN, "its log file"}}),
     "archive"},
    {"CorCleanupWithOptions",
     With(With(kAlways, kOptions), {{COR_NOT_IN_CODE_PAGE, "code page"}, {COR_NOT_WRITTEN, "log file"}}), nullptr},
    {"CorDownload",
     With(With(kAlways, kOptions),
          {{COR_NOT_IN_CODE_PAGE, "code page"},
           {COR_TARGET_BUSY, "another download"},
           {COR_CANCELLED, "kept for the next download to resume"},
           {COR_HTTP_ERROR, "HTTP error"},
           {COR_DOWNLOAD_FAILED, "transfer failed"},
           {COR_NOT_WRITTEN, "cannot be written there"}}),
     "archive"},
};

// The comparison is by number, not by name. Two statuses of the header that share a number count
// as the same one here.
bool IsOwnStatus(const SecondFamilyFunction& function, int status)
{
    for (const OwnStatus& own : function.statuses)
        if (own.status == status)
            return true;
    return false;
}

// The check goes both ways: each listed status must have its words, and each status of the header
// that is not listed must have none. A function that begins to return another status needs a new
// entry in kSecondFamily together with its text in the library.
TEST(StatusText, TellsEachSecondFamilyFunctionsStatusesTruly)
{
    const std::string header = ReadText(COR_PUBLIC_HEADER);
    const std::vector<StatusBlock> blocks = HeaderStatusBlocks(header);
    for (const SecondFamilyFunction& function : kSecondFamily) {
        for (const OwnStatus& own : function.statuses) {
            const std::string text = CorStatusText(own.status, function.function);
            EXPECT_NE(std::string::npos, text.find(own.words))
                << function.function << " " << own.status << ": " << text;
            // The null has to be tested first, since searching a string for a null pointer is
            // undefined.
            if (function.never) {
                EXPECT_EQ(std::string::npos, text.find(function.never))
                    << function.function << " " << own.status << ": " << text;
            }
        }
        // The statuses of the first family are asked about as well, so a function of the second
        // cannot pick up words meant for one of those.
        for (const StatusBlock& block : blocks)
            for (const auto& value : block.values)
                if (!IsOwnStatus(function, value.second)) {
                    EXPECT_STREQ("unknown status", CorStatusText(value.second, function.function))
                        << function.function << " does not return " << value.first;
                }
    }
}

// The comment above each declaration of the header, back to the one before.
std::string CommentAbove(const std::string& header, size_t declaration)
{
    // The comment is found backwards from the declaration, so a declaration without one of its own
    // gets the nearest earlier comment. Two declarations under one comment both get it.
    const size_t end = header.rfind("*/", declaration);
    const size_t start = header.rfind("/*", end);
    // Both positions are tested: if no comment ends before the declaration, the second search runs
    // from the end of the header and may find the start of an unrelated one.
    return end == std::string::npos || start == std::string::npos ? "" : header.substr(start, end - start);
}

// Where "COR_C_API <type> function(" begins.
size_t DeclarationOf(const std::string& header, const std::string& function)
{
    // The name may also stand in a comment, followed by a parenthesis, so each place is tried
    // until one is on a declaration's line. The parenthesis keeps CorRestore from matching
    // CorRestoreListed.
    for (size_t at = header.find(function + "("); at != std::string::npos; at = header.find(function + "(", at + 1)) {
        // On the very first line there is no line break before it; npos + 1 wraps to 0, which is
        // the right start.
        const size_t line = header.rfind('\n', at) + 1;
        // The macro and its space are 10 characters. The declaration must have its name on the
        // same line as the macro, or it is not found.
        if (header.compare(line, 10, "COR_C_API ") == 0)
            return line;
    }
    return std::string::npos;
}

// A status that the header says a function returns has words for it.
TEST(StatusText, EveryStatusTheHeaderNamesForAFunctionIsOneOfItsOwn)
{
    const std::string header = ReadText(COR_PUBLIC_HEADER);
    std::set<std::string> statuses;
    for (const StatusBlock& block : HeaderStatusBlocks(header))
        for (const auto& value : block.values)
            statuses.insert(value.first);
    size_t named = 0;
    for (const SecondFamilyFunction& function : kSecondFamily) {
        const size_t declaration = DeclarationOf(header, function.function);
        // A function that was renamed or removed in the header ends the test here, before its
        // missing position is used to look for a comment.
        ASSERT_NE(std::string::npos, declaration) << function.function;
        for (const std::string& name : NamesIn(CommentAbove(header, declaration))) {
            // Most words of a comment are prose. Only those that are exactly a status name of the
            // header go on.
            if (!statuses.count(name))
                continue;
            ++named;
            int value = 0;
            // Turns the name back into its number, which is what CorStatusText takes. The name
            // came from the same blocks, so it is found and the 0 does not remain by default.
            for (const StatusBlock& block : HeaderStatusBlocks(header))
                for (const auto& entry : block.values)
                    if (entry.first == name)
                        value = entry.second;
            EXPECT_STRNE("unknown status", CorStatusText(value, function.function))
                << "the header names " << name << " for " << function.function;
        }
    }
    // This is a floor, so that a header whose comments are no longer found fails instead of
    // passing with nothing checked. Each mention counts, also of the same status for several
    // functions.
    EXPECT_GE(named, 40u);
}

TEST(Version, IsTheHeadersVersion)
{
    // The macro is compiled into this test from the header, while the function answers from the
    // library, so a header and a library of different versions show here.
    EXPECT_EQ(CORWORKS_VERSION_NUMBER, CorGetVersion());
    // The text is put together from the three numbers, so 1, 2 and 3 must give "1.2.3". Raising a
    // number without the string, or the reverse, fails.
    EXPECT_EQ(std::to_string(CORWORKS_VERSION_MAJOR) + "." + std::to_string(CORWORKS_VERSION_MINOR) + "." +
                  std::to_string(CORWORKS_VERSION_PATCH),
              CORWORKS_VERSION_STRING);
}

} // namespace
