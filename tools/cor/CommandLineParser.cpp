/*
 * Checks the words of a command line against a table of commands and builds the help texts from
 * the same table. ParseCommandLine sets aside the options that stand before the command, finds the
 * command, then reads all remaining words in one pass, with TakeOption handling the options.
 * Problems are returned as text in the result, neither printed nor thrown, and unknown names get a
 * suggestion when ClosestName finds a near one. The result points into the table, so the table
 * must outlive it and stay unchanged.
 */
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

// A bare "--" has length 2 and fails here, which lets ParseCommandLine treat it as the end of the
// options. Words with a single dash are no option words either.
bool IsOptionWord(const std::string& word)
{
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

// "--name=value" and "--name" both name "name".
std::string OptionName(const std::string& word)
{
    // In "--user=ann" the "=" is at 6, so 6 - 2 = 4 characters from position 2 give "user".
    return word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
}

// The option of that name in any command: what an option before the command
// is, and whether the next word is its value.
const OptionSyntax* FindAnyOption(const std::vector<CommandSyntax>& commands, const std::string& name)
{
    // The first command that knows the name decides, so an option name shared by several commands
    // must take a value in all of them or in none.
    for (const CommandSyntax& command : commands)
        if (const OptionSyntax* option = FindOption(command, name))
            return option;
    return nullptr;
}

std::vector<std::string> AllOptionNames(const std::vector<CommandSyntax>& commands)
{
    // ParseCommandLine handles these two words itself, so they are added by hand to be suggested
    // for slips such as "--hlep". Names shared by several commands repeat in the list, which does
    // not change what ClosestName picks.
    std::vector<std::string> names = {"help", "version"};
    for (const CommandSyntax& command : commands)
        for (const OptionSyntax& option : command.options)
            names.push_back(option.name);
    return names;
}

std::vector<std::string> OptionNames(const CommandSyntax& command)
{
    std::vector<std::string> names = {"help"};
    for (const OptionSyntax& option : command.options)
        names.push_back(option.name);
    return names;
}

// "; did you mean "install"?" for the closest known name, or "" when none
// is close enough to be what was meant.
std::string Suggestion(const std::string& given, const std::vector<std::string>& known, const char* prefix)
{
    const std::string closest = ClosestName(given, known);
    if (closest.empty())
        return "";
    return *prefix ? std::string("; did you mean ") + prefix + closest + "?" : "; did you mean \"" + closest + "\"?";
}

void SetUnknownCommand(const std::vector<CommandSyntax>& commands, const std::string& word, ParsedCommandLine& parsed)
{
    std::vector<std::string> names;
    for (const CommandSyntax& command : commands)
        names.push_back(command.name);
    parsed.error = "unknown command \"" + word + "\"" + Suggestion(word, names, "");
    parsed.hint = "Run \"cor --help\" for the commands.";
}

// Reads one option word (and its value from the next word when needed);
// false with parsed.error set when it does not fit the command.
bool TakeOption(const std::vector<std::string>& words, size_t& at, ParsedCommandLine& parsed)
{
    const std::string& word = words[at];
    const size_t equals = word.find('=');
    const std::string name = OptionName(word);
    // Needs parsed.command, which ParseCommandLine sets before its first call.
    const OptionSyntax* option = FindOption(*parsed.command, name);
    if (!option) {
        parsed.error = "unknown option --" + name + " for " + parsed.command->name +
                       Suggestion(name, OptionNames(*parsed.command), "--");
        parsed.hint = std::string("Run \"cor ") + parsed.command->name + " --help\" for its options.";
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
        // Only the first "=" splits, so "--name=a=b" gives "a=b", and "--name=" gives an empty
        // value instead of an error. An option given twice keeps the last value.
        parsed.options[name] = word.substr(equals + 1);
        return true;
    }
    if (at + 1 >= words.size()) {
        parsed.error = "--" + name + " needs a value " + option->valueName;
        return false;
    }
    // The next word is the value whatever it looks like, even "--json" or "-h". Moving at, the
    // caller's loop index, keeps that word from being read again as an option or an argument.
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
    // At least two blanks follow even a text that fills the column: with width 20, a text of 12
    // characters grows to 20 and one of 19 to 21.
    text.resize(std::max(width, text.size() + 2), ' ');
    return text;
}

} // namespace

// Fills a table in which cost[i][j] is the price of turning the first i characters of from into
// the first j of to; the last cell is the answer.
size_t EditDistance(const std::string& from, const std::string& to)
{
    // Optimal string alignment: insertions, deletions, substitutions and
    // swaps of neighbours, the usual slips of a typing hand, cost one each.
    std::vector<std::vector<size_t>> cost(from.size() + 1, std::vector<size_t>(to.size() + 1));
    for (size_t i = 0; i <= from.size(); ++i)
        cost[i][0] = i;
    for (size_t j = 0; j <= to.size(); ++j)
        cost[0][j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        for (size_t j = 1; j <= to.size(); ++j) {
            const size_t substitution = from[i - 1] == to[j - 1] ? 0 : 1;
            cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, cost[i - 1][j - 1] + substitution});
            // A swap builds on the cell two rows and two columns back. For "lsit" and "list" at i
            // = 3, j = 3 it finds cost[1][1] + 1 = 1, where two substitutions would cost 2.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
        }
    }
    return cost[from.size()][to.size()];
}

std::string ClosestName(const std::string& given, const std::vector<std::string>& known)
{
    // One slip in a short word, two in a longer one; more is another word.
    const size_t allowed = given.size() <= 4 ? 1 : 2;
    std::string closest;
    // Starting one above the limit makes the strict comparison below reject names that are too far
    // off. At equal distances the earlier name in known stays.
    size_t best = allowed + 1;
    for (const std::string& name : known) {
        const size_t distance = EditDistance(given, name);
        if (distance < best) {
            best = distance;
            closest = name;
        }
    }
    return closest;
}

std::string ParsedCommandLine::Option(const char* option, const std::string& fallback) const
{
    // A stored empty value counts as given, so the fallback serves only an option that is absent.
    const auto found = options.find(option);
    return found == options.end() ? fallback : found->second;
}

ParsedCommandLine ParseCommandLine(const std::vector<CommandSyntax>& commands, const std::vector<std::string>& words)
{
    ParsedCommandLine parsed;
    // Options may come before the command ("cor --json list"): they are set
    // aside, with their values, and read once the command is known.
    std::vector<std::string> optionWords;
    size_t at = 0;
    // "--version" ends the loop because it stands for a command; "--" and "-h" end it because they
    // are no option words.
    for (; at < words.size() && IsOptionWord(words[at]) && words[at] != "--version"; ++at) {
        if (IsHelpWord(words[at]))
            break;
        const OptionSyntax* option = FindAnyOption(commands, OptionName(words[at]));
        if (!option) {
            parsed.error = "unknown option --" + OptionName(words[at]) +
                           Suggestion(OptionName(words[at]), AllOptionNames(commands), "--");
            parsed.hint = "Run \"cor --help\" for the commands and \"cor <command> --help\" for their options.";
            return parsed;
        }
        optionWords.push_back(words[at]);
        // In "--user ann list" the value must travel with its option, or "ann" would be taken for
        // the command. A value missing at the very end shows up below as a missing command.
        if (option->valueName && words[at].find('=') == std::string::npos && at + 1 < words.size())
            optionWords.push_back(words[++at]);
    }
    if (at == words.size()) {
        parsed.error = "no command given";
        return parsed;
    }
    const std::string commandWord = words[at] == "--version" ? "version" : words[at];
    if (IsHelpWord(commandWord) || commandWord == "help") {
        // Options set aside so far play no part in help. "help install" sets the command, "help"
        // alone leaves it null, and an unknown name leaves help and error both set.
        parsed.help = true;
        if (at + 1 < words.size() && !(parsed.command = FindCommand(commands, words[at + 1])))
            SetUnknownCommand(commands, words[at + 1], parsed);
        return parsed;
    }
    parsed.command = FindCommand(commands, commandWord);
    if (!parsed.command) {
        SetUnknownCommand(commands, commandWord, parsed);
        return parsed;
    }
    // Early options are read first, so the same option repeated after the command wins. Since at
    // is below words.size() here, the range starts at end() at the latest.
    optionWords.insert(optionWords.end(), words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
    bool optionsEnded = false;
    for (at = 0; at < optionWords.size(); ++at) {
        const std::string& word = optionWords[at];
        if (!optionsEnded && IsHelpWord(word)) {
            // An earlier error no longer matters once help is asked for. A help word that
            // TakeOption took as a value, or one after "--", does not get here.
            parsed.help = true;
            parsed.error.clear();
            parsed.hint.clear();
            return parsed;
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOptionWord(word)) {
            // Carry on after an error: a later --help still shows the help.
            if (parsed.error.empty())
                TakeOption(optionWords, at, parsed);
        } else {
            // After an error the values of later options can land here too, but the function
            // returns before the arguments are counted.
            parsed.arguments.push_back(word);
        }
    }
    if (!parsed.error.empty())
        return parsed;
    // With one of two arguments given, index 1 names the missing one; with three given, index 2
    // holds the first surplus word.
    const size_t expected = parsed.command->arguments.size();
    if (parsed.arguments.size() < expected)
        parsed.error = std::string("missing ") + parsed.command->arguments[parsed.arguments.size()];
    else if (parsed.arguments.size() > expected)
        parsed.error = "unexpected argument \"" + parsed.arguments[expected] + "\"";
    // Only the first problem is reported. valueName is appended without a null test, so a required
    // option must be one that takes a value.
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
    // The full stop is added here, so summaries in the table are written without one.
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
