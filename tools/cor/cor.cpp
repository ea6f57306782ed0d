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

// What runs each command of CorCommandSyntaxes, and whether the command hands
// --log to the library in its call's options.
struct CommandRun {
    const char* name;
    int (*run)(const ParsedCommandLine& line);
    bool logsThroughOptions;
};

const CommandRun kCommandRuns[] = {
    {"install", InstallCommand, true},      {"install-map", InstallMapCommand, false},
    {"inspect", InspectCommand, false},     {"list", ListCommand, false},
    {"maps", MapsCommand, false},           {"played", PlayedCommand, false},
    {"rate", RateCommand, false},           {"play", PlayCommand, false},
    {"uninstall", UninstallCommand, true},  {"cleanup", CleanupCommand, false},
    {"verify", VerifyCommand, false},       {"backup", BackupCommand, false},
    {"restore", RestoreCommand, false},     {"download", DownloadCommand, false},
    {"steam", SteamCommand, false},         {"version", VersionCommand, false},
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

// The log of a command whose call takes none in its options: the second
// family has none for it, so the library's one log file (the flat
// SetCorInstallLogFilePtr) receives every command it runs meanwhile.
class InstallLog {
public:
    explicit InstallLog(const std::string& path)
    {
        if (!path.empty() && (mFile = OpenLog(path)))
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

private:
    FILE* mFile = nullptr;
};

// A log file that cannot be opened is refused before any work.
bool CanAppendTo(const std::string& path)
{
    FILE* file = OpenLog(path);
    if (file)
        std::fclose(file);
    return file != nullptr;
}

} // namespace

int main()
{
    const std::vector<CommandSyntax>& syntaxes = CorCommandSyntaxes();
    std::string unholdable;
    const ParsedCommandLine line = ParseCommandLine(syntaxes, CommandLineWords(unholdable));
    if (!line.error.empty()) {
        ShowText(stderr, UsageErrorText(syntaxes, line));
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
        const InstallLog log(command.logsThroughOptions ? "" : line.Option("log"));
        // A command that finds its arguments wrong has said why; the usage follows.
        const int status = command.run(line);
        if (status == eEXIT_USAGE)
            ShowText(stderr, "\n" + CommandUsage(*line.command));
        return status;
    }
    return eEXIT_USAGE;
}
