#include "CommandLineParser.h"

#include <algorithm>

namespace {

const OptionSyntax* FindOption(const CommandSyntax& command, const std::string& name)
{
    for (const OptionSyntax& option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

const CommandSyntax* FindCommand(const std::vector<CommandSyntax>& commands, const std::string& name)
{
    for (const CommandSyntax& command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

bool IsHelpWord(const std::string& word)
{
    return word == "--help" || word == "-h";
}

// Reads one option word (and its value from the next word when needed);
// false with parsed.error set when it does not fit the command.
bool TakeOption(const std::vector<std::string>& words, size_t& at, ParsedCommandLine& parsed)
{
    const std::string& word = words[at];
    const size_t equals = word.find('=');
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSyntax* option = FindOption(*parsed.command, name);
    if (!option) {
        parsed.error = "unknown option --" + name + " for " + parsed.command->name;
        return false;
    }
    if (!option->valueName) {
        if (equals != std::string::npos) {
            parsed.error = "--" + name + " takes no value";
            return false;
        }
        parsed.options[name] = "";
        return true;
    }
    if (equals != std::string::npos) {
        parsed.options[name] = word.substr(equals + 1);
        return true;
    }
    if (at + 1 >= words.size()) {
        parsed.error = "--" + name + " needs a value " + option->valueName;
        return false;
    }
    parsed.options[name] = words[++at];
    return true;
}

std::string UsageLine(const CommandSyntax& command)
{
    std::string line = std::string("cor ") + command.name;
    for (const char* argument : command.arguments)
        line += std::string(" ") + argument;
    for (const OptionSyntax& option : command.options) {
        std::string call = std::string("--") + option.name;
        if (option.valueName)
            call += std::string(" ") + option.valueName;
        line += option.required ? " " + call : " [" + call + "]";
    }
    return line;
}

std::string Padded(std::string text, size_t width)
{
    text.resize(std::max(width, text.size() + 2), ' ');
    return text;
}

} // namespace

std::string ParsedCommandLine::Option(const char* option, const std::string& fallback) const
{
    const auto found = options.find(option);
    return found == options.end() ? fallback : found->second;
}

ParsedCommandLine ParseCommandLine(const std::vector<CommandSyntax>& commands, const std::vector<std::string>& words)
{
    ParsedCommandLine parsed;
    if (words.empty()) {
        parsed.error = "no command given";
        return parsed;
    }
    if (IsHelpWord(words[0]) || words[0] == "help") {
        parsed.help = true;
        if (words.size() > 1 && !(parsed.command = FindCommand(commands, words[1])))
            parsed.error = "unknown command \"" + words[1] + "\"";
        return parsed;
    }
    parsed.command = FindCommand(commands, words[0]);
    if (!parsed.command) {
        parsed.error = "unknown command \"" + words[0] + "\"";
        return parsed;
    }
    bool optionsEnded = false;
    for (size_t at = 1; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (!optionsEnded && IsHelpWord(word)) {
            parsed.help = true;
            parsed.error.clear();
            return parsed;
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 2 && word.compare(0, 2, "--") == 0) {
            // Carry on after an error: a later --help still shows the help.
            if (parsed.error.empty())
                TakeOption(words, at, parsed);
        } else {
            parsed.arguments.push_back(word);
        }
    }
    if (!parsed.error.empty())
        return parsed;
    const size_t expected = parsed.command->arguments.size();
    if (parsed.arguments.size() < expected)
        parsed.error = std::string("missing ") + parsed.command->arguments[parsed.arguments.size()];
    else if (parsed.arguments.size() > expected)
        parsed.error = "unexpected argument \"" + parsed.arguments[expected] + "\"";
    for (const OptionSyntax& option : parsed.command->options)
        if (parsed.error.empty() && option.required && !parsed.Has(option.name))
            parsed.error = std::string("missing --") + option.name + " " + option.valueName;
    return parsed;
}

std::string ToolUsage(const std::vector<CommandSyntax>& commands)
{
    std::string text = "Usage: cor <command> [arguments] [options]\n\n"
                       "Installs, lists, starts and removes maps and mods for Steam games.\n\nCommands:\n";
    for (const CommandSyntax& command : commands) {
        std::string call = command.name;
        for (const char* argument : command.arguments)
            call += std::string(" ") + argument;
        text += "  " + Padded(call, 32) + command.summary + "\n";
    }
    text += "\nRun \"cor <command> --help\" for the options of a command.\n";
    return text;
}

std::string CommandUsage(const CommandSyntax& command)
{
    std::string text = "Usage: " + UsageLine(command) + "\n\n" + command.summary + ".\n";
    if (!command.options.empty()) {
        text += "\nOptions:\n";
        for (const OptionSyntax& option : command.options) {
            std::string call = std::string("--") + option.name;
            if (option.valueName)
                call += std::string(" ") + option.valueName;
            text += "  " + Padded(call, 20) + option.help + "\n";
        }
    }
    if (command.details)
        text += std::string("\n") + command.details + "\n";
    return text;
}
