#pragma once

#include <map>
#include <string>
#include <vector>

// The command-line grammar of cor.exe: "cor <command> <arguments> [options]",
// options as "--name value", "--name=value" or "--flag", anywhere before or
// after the command; "--" makes every later word an argument; "--version"
// stands for the command "version". Portable, no OS calls.

struct OptionSyntax {
    const char* name;      // without the leading "--"
    const char* valueName; // null for a flag that takes no value
    const char* help;
    bool required = false;
};

struct CommandSyntax {
    const char* name;
    const char* summary;
    std::vector<const char*> arguments; // the names of the required arguments, in order
    std::vector<OptionSyntax> options;
    const char* details; // further text for the command's help, or null
};

struct ParsedCommandLine {
    const CommandSyntax* command = nullptr; // null with no command, an unknown one, or help for the tool
    std::vector<std::string> arguments;
    std::map<std::string, std::string> options; // a flag maps to ""
    bool help = false;
    std::string error; // what is wrong with the words; empty when they fit
    std::string hint;  // for a mistyped word: the line pointing at the help, shown in place of the usage

    bool Has(const char* option) const { return options.count(option) != 0; }
    std::string Option(const char* option, const std::string& fallback = "") const;
};

// Splits the words after the program name. A mistyped command or option
// gets the closest known name as a suggestion. "--help" or "-h" anywhere, and
// "help [command]" in place of a command, ask for help instead.
ParsedCommandLine ParseCommandLine(const std::vector<CommandSyntax>& commands, const std::vector<std::string>& words);

// The help texts: the tool's (every command with its summary) and one
// command's (its usage line, summary, options and details).
std::string ToolUsage(const std::vector<CommandSyntax>& commands);
std::string CommandUsage(const CommandSyntax& command);

// The number of single-character edits (insert, delete, replace, swap two
// neighbours) that turn one text into the other.
size_t EditDistance(const std::string& from, const std::string& to);
// The known name that given most likely misspells, or "" when none is close.
std::string ClosestName(const std::string& given, const std::vector<std::string>& known);
