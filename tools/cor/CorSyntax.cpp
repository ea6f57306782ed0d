/*
 * Describes the commands of cor as one table of data: the arguments, options and help texts of
 * each. Options that several commands take alike are defined once above the table and copied into
 * the entries. CorCommandSyntaxes builds the table on its first call and hands out the same one
 * from then on; UsageErrorText turns a command line that did not fit into the message for it. The
 * entries hold bare character pointers, so every text in them must live as long as the table: a
 * literal or a static string.
 */
#include "CorSyntax.h"

#include "GamePrefixes.h"

namespace {

// The fields are the name, the value's name and the help; the last one, required, is left out and
// so stays false. The restore command writes its own --user entry, because its default also
// depends on whose records the backup holds.
const OptionSyntax kUser = {"user", "<name>", "the Steam user (default: the first user Steam lists)"};
const OptionSyntax kPassword = {"password", "<text>", "the archive's password (seen by anyone who lists processes)"};
// The null in place of a value's name makes this a flag: the word after it is not taken as its
// value.
const OptionSyntax kPasswordStdin = {"password-stdin", nullptr, "read the archive's password from standard input"};
const OptionSyntax kJson = {"json", nullptr, "one JSON document on standard output"};
const OptionSyntax kLog = {"log", "<file>", "append every command the library runs to this file"};

// The names --game takes, the games that file-name prefixes name, each with
// its title.
const char* ArchiveGameHelp()
{
    // Static because the table keeps only the pointer from c_str(): a local string would be gone
    // when this function returns, leaving the help text dangling. The lambda runs once, on the
    // first call.
    static const std::string help = [] {
        std::string names;
        // The separator goes in front of each game but the first, giving "a (Title A), b (Title
        // B)". A game added to the prefixes shows up in the help without a change here.
        for (const std::string& game : GamesWithPrefixes())
            names += (names.empty() ? "" : ", ") + game + " (" + GameTitleOf(game) + ")";
        return "the game the archive is for, when its file name does not tell it: one of " + names +
               "; cor steam lists those installed. It is installed as if its name began with the game's prefix, "
               "and its installed name then begins with that prefix";
    }();
    return help.c_str();
}

} // namespace

const std::vector<CommandSyntax>& CorCommandSyntaxes()
{
    // The install and inspect commands share this entry, so that an archive can be inspected with
    // the same --game it will be installed with. The install-map command has its own, as it must
    // be told the game. This local is made on every call but is copied into the table only on the
    // first; the help text it points to is static.
    const OptionSyntax archiveGame = {"game", "<game>", ArchiveGameHelp()};
    // An entry gives the name, the summary, the required arguments in order, the options and the
    // details. Empty braces mean no arguments, as for list, and a null at the end means no further
    // text. The order of the arguments is the order the user types them in: for rate the installed
    // name, the map, then the rating. The true at the end of install-map's --game sets required,
    // which no other option here does. A command offers --json or --log only when its own list
    // names it.
    static const std::vector<CommandSyntax> commands = {
        {"install", "Install an archive (7z, zip, rar or cor), a file or a web address, for a Steam user",
         {"<archive>"},
         {kUser, kPassword, kPasswordStdin, archiveGame,
          {"sha256", "<hex>", "the archive's SHA-256: a file of another is not installed"},
          {"keep-download", nullptr, "keep an archive fetched from a web address once it is installed"}, kJson,
          kLog},
         "<archive> is a file, or an http:// or https:// address: the archive is then fetched into\n"
         "%LOCALAPPDATA%\\corworks\\downloads first (an interrupted fetch resumes where it stopped) and\n"
         "removed once installed, unless --keep-download is given; after a failed install it stays.\n"
         "Shows the phases and a progress bar on standard error when that is a console; Ctrl-C stops\n"
         "within a second (exit status 130) and removes what was placed, leaving nothing listed; a\n"
         "second Ctrl-C ends cor at once, leaving the installation listed as incomplete."},
        {"install-map", "Install a single map as a mod folder of its own", {"<file.bsp>"},
         {{"game", "<game>", "the game's short name, such as hl2", true}, kUser, kJson, kLog}, nullptr},
        {"inspect", "Show what installing an archive would do, writing nothing", {"<archive>"},
         {kUser, kPassword, kPasswordStdin, archiveGame, kJson, kLog},
         "Lists the entries, the game, the mod type and the type it installs as, whether it is a proper\n"
         "bundle, its content root, its own marker, its localisation file, the installer and\n"
         "post-installer it would get, and the folder it would go to."},
        {"list", "List a user's installations", {}, {kUser, kJson}, nullptr},
        {"maps", "List the maps of an installation with plays and ratings", {"<installed>"}, {kUser, kJson},
         "<installed> is the installed name: the archive's file name, or the map's name for install-map."},
        {"played", "Record that a map was played now", {"<installed>", "<map>"}, {kUser, kJson}, nullptr},
        {"rate", "Rate a map from 0 to 255", {"<installed>", "<map>", "<0-255>"}, {kUser, kJson}, nullptr},
        {"play", "Start an installation through Steam", {"<installed>"},
         {{"map", "<map>", "the map to start (by default the first; none for a mod or a bundle with chapters)"},
          kUser, kJson, kLog},
         nullptr},
        {"uninstall", "Remove an installation and its records", {"<installed>"}, {kUser, kJson, kLog}, nullptr},
        {"cleanup", "Remove the pak file that starting placed for a game", {"<name>"}, {kJson, kLog},
         "<name> is an archive name or path, or an installed name. A file goes only while it is as the\n"
         "launch built it (the same size and CRC-32); one changed since stays."},
        {"verify", "Check that every file an installation placed is still there as placed", {"<installed>"}, {kUser, kJson, kLog},
         "Exits with status 1 when any is missing."},
        {"backup", "Pack a user's records into <folder>\\<user>.7z", {"<folder>"}, {kUser, kJson, kLog}, nullptr},
        {"restore", "Put a backup of cor backup back into a user's records", {"<backup>"},
         {{"user", "<name>",
           "the Steam user whose records it goes into (default: the first user Steam lists, and the backup must "
           "hold that user's records)"},
          {"force", nullptr, "also replace records that changed after the backup was made"}, kJson, kLog},
         "Every installation the backup holds replaces the installation of that name whole; the user's other\n"
         "installations stay. Nothing is put back when records it would replace changed after the backup."},
        {"download", "Fetch a file over HTTP or HTTPS", {"<url>", "<file>"}, {kJson, kLog},
         "The transfer goes into <file>.part, which takes the file's place once complete; run the same\n"
         "command again after a failure or Ctrl-C (exit status 130) and it resumes where it stopped,\n"
         "when the server still offers the same file. Shows a progress bar on standard error when that\n"
         "is a console."},
        {"steam", "Show the Steam installation: folders, libraries, games, users", {}, {kJson}, nullptr},
        {"version", "Show the versions of cor and of the library (also: cor --version)", {}, {kJson}, nullptr},
    };
    // The table lives until the program ends, so a pointer to one of its entries, such as the
    // command of a ParsedCommandLine, stays valid as long as the caller refers to this table and
    // not to a copy.
    return commands;
}

// Meant for a line whose error is set: the first output line is built from it without a test.
std::string UsageErrorText(const std::vector<CommandSyntax>& syntaxes, const ParsedCommandLine& line)
{
    const std::string first = "cor: " + line.error + "\n";
    // A mistyped word gets two lines in all, the error and the hint, so that the suggestion is not
    // lost above a long usage text.
    if (!line.hint.empty())
        return first + line.hint + "\n";
    // With a known command only its own usage follows. The command is null when none was given or
    // it is unknown, and then the usage of the whole tool is shown.
    return first + "\n" + (line.command ? CommandUsage(*line.command) : ToolUsage(syntaxes));
}
