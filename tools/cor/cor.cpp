// cor: the library's C API from a console, for people and scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLineParser.h"
#include "Console.h"
#include "CorCommands.h"
#include "CorSyntax.h"
#include "TextCodes.h"
#include "corworks.h"

namespace {

// What runs each command of CorCommandSyntaxes. Each hands --log to the
// library in its call's options.
struct CommandRun {
    const char* name;
    int (*run)(const ParsedCommandLine& line);
};

const CommandRun kCommandRuns[] = {
    {"install", InstallCommand},     {"install-map", InstallMapCommand}, {"inspect", InspectCommand},
    {"list", ListCommand},           {"maps", MapsCommand},              {"played", PlayedCommand},
    {"rate", RateCommand},           {"play", PlayCommand},              {"uninstall", UninstallCommand},
    {"cleanup", CleanupCommand},     {"verify", VerifyCommand},          {"backup", BackupCommand},
    {"restore", RestoreCommand},     {"download", DownloadCommand},      {"steam", SteamCommand},
    {"version", VersionCommand},
};

int ShowHelp(const std::vector<CommandSyntax>& syntaxes, const CommandSyntax* command)
{
    const std::string text = command ? CommandUsage(*command) : ToolUsage(syntaxes);
    ShowText(stdout, text);
    return eEXIT_OK;
}

FILE* OpenLog(const std::string& path)
{
    return _wfopen(WideFromUtf8(path).c_str(), L"a");
}

// A log file that cannot be opened is refused before any work.
bool CanAppendTo(const std::string& path)
{
    FILE* file = OpenLog(path);
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// --json asks for failures as a document too, also those of a command line
// that does not parse.
bool AsksForJson(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--")
            return false;
        if (word == "--json")
            return true;
    }
    return false;
}

} // namespace

int main()
{
    const std::vector<CommandSyntax>& syntaxes = CorCommandSyntaxes();
    std::string unholdable;
    const std::vector<std::string> words = CommandLineWords(unholdable);
    const ParsedCommandLine line = ParseCommandLine(syntaxes, words);
    ShowFailuresAsJson(AsksForJson(words));
    if (!line.error.empty()) {
        ShowFailure(UsageErrorText(syntaxes, line));
        return eEXIT_USAGE;
    }
    if (line.help)
        return ShowHelp(syntaxes, line.command);
    if (!unholdable.empty())
        return FailNotInCodePage(unholdable);
    if (line.Has("log") && !CanAppendTo(line.Option("log")))
        return Fail("cannot open the log file " + line.Option("log"));
    for (const CommandRun& command : kCommandRuns) {
        if (line.command->name != std::string(command.name))
            continue;
        // A command that finds its arguments wrong has said why; the usage follows.
        const int status = command.run(line);
        if (status == eEXIT_USAGE)
            ShowText(stderr, "\n" + CommandUsage(*line.command));
        return status;
    }
    return eEXIT_USAGE;
}
