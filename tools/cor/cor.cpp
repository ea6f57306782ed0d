// cor: the library's exports from a console, for people and scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLineParser.h"
#include "Console.h"
#include "CorCommands.h"
#include "CorSyntax.h"
#include "corworks.h"

namespace {

// What runs each command of CorCommandSyntaxes.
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
    std::fputs(text.c_str(), stdout);
    return eEXIT_OK;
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
    const std::vector<CommandSyntax>& syntaxes = CorCommandSyntaxes();
    std::string unholdable;
    const ParsedCommandLine line = ParseCommandLine(syntaxes, CommandLineWords(unholdable));
    if (!line.error.empty()) {
        std::fputs(UsageErrorText(syntaxes, line).c_str(), stderr);
        return eEXIT_USAGE;
    }
    if (line.help)
        return ShowHelp(syntaxes, line.command);
    if (!unholdable.empty())
        return Fail("\"" + unholdable + "\" has characters that the ANSI code page " +
                    std::to_string(AnsiCodePage()) +
                    " cannot hold, and the library names files in that code page: rename the file or folder");
    const InstallLog log(line);
    if (log.Failed(line))
        return Fail("cannot open the log file " + line.Option("log"));
    for (const CommandRun& command : kCommandRuns) {
        if (line.command->name != std::string(command.name))
            continue;
        // A command that finds its arguments wrong has said why; the usage follows.
        const int status = command.run(line);
        if (status == eEXIT_USAGE)
            std::fprintf(stderr, "\n%s", CommandUsage(*line.command).c_str());
        return status;
    }
    return eEXIT_USAGE;
}
