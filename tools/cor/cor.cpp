// cor: the library's exports from a console, for people and scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLineParser.h"
#include "Console.h"
#include "CorCommands.h"
#include "corworks.h"

namespace {

const OptionSyntax kUser = {"user", "<name>", "the Steam user (default: the first user Steam lists)"};
const OptionSyntax kPassword = {"password", "<text>", "the archive's password (seen by anyone who lists processes)"};
const OptionSyntax kPasswordStdin = {"password-stdin", nullptr, "read the archive's password from standard input"};
const OptionSyntax kJson = {"json", nullptr, "one JSON document on standard output"};
const OptionSyntax kLog = {"log", "<file>", "append every command the library runs to this file"};
const OptionSyntax kArchiveGame = {"game", "<game>",
                                   "the game the archive is for, when its file name does not begin with the "
                                   "game's prefix (hl2-, hl2-ep1-, hl1-, prtl1-, of-, ...): it is installed as if "
                                   "its name began with it, and the installed name then does"};

struct Command {
    CommandSyntax syntax;
    int (*run)(const ParsedCommandLine& line);
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {{"install", "Install an archive (7z, zip, rar or cor), a file or a web address, for a Steam user",
          {"<archive>"},
          {kUser, kPassword, kPasswordStdin, kArchiveGame,
           {"sha256", "<hex>", "the archive's SHA-256: a file of another is not installed"},
           {"keep-download", nullptr, "keep an archive fetched from a web address once it is installed"}, kJson,
           kLog},
          "<archive> is a file, or an http:// or https:// address: the archive is then fetched into\n"
          "%LOCALAPPDATA%\\corworks\\downloads first (an interrupted fetch resumes where it stopped) and\n"
          "removed once installed, unless --keep-download is given; after a failed install it stays.\n"
          "Shows the phases and a progress bar on standard error when that is a console; Ctrl-C stops\n"
          "at the next safe point (exit status 130), leaving nothing half-installed listed."},
         InstallCommand},
        {{"install-map", "Install a single map as a mod folder of its own", {"<file.bsp>"},
          {{"game", "<game>", "the game's short name, such as hl2", true}, kUser, kJson, kLog}, nullptr},
         InstallMapCommand},
        {{"inspect", "Show what installing an archive would do, writing nothing", {"<archive>"},
          {kUser, kPassword, kPasswordStdin, kArchiveGame, kJson, kLog},
          "Lists the entries, the game, the mod type and the type it installs as, whether it is a proper\n"
          "bundle, its content root, its own marker, its localisation file, the installer and\n"
          "post-installer it would get, and the folder it would go to."},
         InspectCommand},
        {{"list", "List a user's installations", {}, {kUser, kJson}, nullptr}, ListCommand},
        {{"maps", "List the maps of an installation with plays and ratings", {"<installed>"}, {kUser, kJson},
          "<installed> is the installed name: the archive's file name, or the map's name for install-map."},
         MapsCommand},
        {{"played", "Record that a map was played now", {"<installed>", "<map>"}, {kUser, kJson}, nullptr},
         PlayedCommand},
        {{"rate", "Rate a map from 0 to 255", {"<installed>", "<map>", "<0-255>"}, {kUser, kJson}, nullptr},
         RateCommand},
        {{"play", "Start an installation through Steam", {"<installed>"},
          {{"map", "<map>", "the map to start (maps and map packs: the first one by default)"}, kUser, kJson, kLog},
          nullptr},
         PlayCommand},
        {{"uninstall", "Remove an installation and its records", {"<installed>"}, {kUser, kJson, kLog}, nullptr},
         UninstallCommand},
        {{"cleanup", "Remove the pak file that starting placed for a game", {"<name>"}, {kJson, kLog},
          "<name> is an archive name or path, or an installed name. A file goes only while it is as the\n"
          "launch built it (the same size and CRC-32); one changed since stays."},
         CleanupCommand},
        {{"verify", "Check that every file an installation placed is still there as placed", {"<installed>"}, {kUser, kJson},
          "Exits with status 1 when any is missing."},
         VerifyCommand},
        {{"backup", "Pack a user's records into <folder>\\<user>.7z", {"<folder>"}, {kUser, kJson, kLog}, nullptr},
         BackupCommand},
        {{"restore", "Put a backup of cor backup back into a user's records", {"<backup>"},
          {{"user", "<name>",
            "the Steam user whose records it goes into (default: the first user Steam lists, and the backup must "
            "hold that user's records)"},
           {"force", nullptr, "also replace records that changed after the backup was made"}, kJson, kLog},
          "Every installation the backup holds replaces the installation of that name whole; the user's other\n"
          "installations stay. Nothing is put back when records it would replace changed after the backup."},
         RestoreCommand},
        {{"download", "Fetch a file over HTTP or HTTPS", {"<url>", "<file>"}, {kJson},
          "The transfer goes into <file>.part, which takes the file's place once complete; run the same\n"
          "command again after a failure or Ctrl-C (exit status 130) and it resumes where it stopped,\n"
          "when the server still offers the same file. Shows a progress bar on standard error when that\n"
          "is a console."},
         DownloadCommand},
        {{"steam", "Show the Steam installation: folders, libraries, games, users", {}, {kJson}, nullptr},
         SteamCommand},
        {{"version", "Show the versions of cor and of the library (also: cor --version)", {}, {kJson}, nullptr},
         VersionCommand},
    };
    return commands;
}

std::vector<CommandSyntax> Syntaxes()
{
    std::vector<CommandSyntax> syntaxes;
    for (const Command& command : Commands())
        syntaxes.push_back(command.syntax);
    return syntaxes;
}

int ShowHelp(const std::vector<CommandSyntax>& syntaxes, const CommandSyntax* command)
{
    const std::string text = command ? CommandUsage(*command) : ToolUsage(syntaxes);
    std::fputs(text.c_str(), stdout);
    return kExitOk;
}

// A mistyped word gets one line pointing at the help; other errors the usage.
int UsageError(const std::vector<CommandSyntax>& syntaxes, const ParsedCommandLine& line)
{
    if (!line.hint.empty())
        std::fprintf(stderr, "cor: %s\n%s\n", line.error.c_str(), line.hint.c_str());
    else
        std::fprintf(stderr, "cor: %s\n\n%s", line.error.c_str(),
                     (line.command ? CommandUsage(*line.command) : ToolUsage(syntaxes)).c_str());
    return kExitUsage;
}

// The library writes every command it runs to the log the caller opened.
class InstallLog {
public:
    explicit InstallLog(const ParsedCommandLine& line)
    {
        if (line.Has("log") && (mFile = std::fopen(line.Option("log").c_str(), "a")))
            SetCorInstallLogFilePtr(mFile);
    }
    ~InstallLog()
    {
        if (mFile) {
            SetCorInstallLogFilePtr(nullptr);
            std::fclose(mFile);
        }
    }
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    bool Failed(const ParsedCommandLine& line) const { return line.Has("log") && !mFile; }

private:
    FILE* mFile = nullptr;
};

} // namespace

int main()
{
    const std::vector<CommandSyntax> syntaxes = Syntaxes();
    std::string unholdable;
    const ParsedCommandLine line = ParseCommandLine(syntaxes, CommandLineWords(unholdable));
    if (!line.error.empty())
        return UsageError(syntaxes, line);
    if (line.help)
        return ShowHelp(syntaxes, line.command);
    if (!unholdable.empty())
        return Fail("\"" + unholdable + "\" has characters that the ANSI code page " +
                    std::to_string(AnsiCodePage()) +
                    " cannot hold, and the library names files in that code page: rename the file or folder");
    const InstallLog log(line);
    if (log.Failed(line))
        return Fail("cannot open the log file " + line.Option("log"));
    for (const Command& command : Commands()) {
        if (line.command->name != std::string(command.syntax.name))
            continue;
        // A command that finds its arguments wrong has said why; the usage follows.
        const int status = command.run(line);
        if (status == kExitUsage)
            std::fprintf(stderr, "\n%s", CommandUsage(*line.command).c_str());
        return status;
    }
    return kExitUsage;
}
