/*
 * Turns the command line into an UpgradeRequest, or into a refusal with an exit status and a
 * message. The force option is taken out first, wherever it stands, so that the remaining
 * arguments can be checked by position. Those checks run in order and the first that fails decides
 * the status; the added text is built only after all have passed.
 */
#include "UpgradeRequest.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// A const at namespace scope is local to its source file by default; the extern declaration in the
// included header is what lets other files link to this one.
const char kUsageText[] =
    "Syntax is: \n"
    "\n"
    "    corlines -pv<number> -L<contents of following lines>\n"
    "\n"
    "where: \n"
    "    <number> is the number of lines allocated per map in the previous version\n"
    "    <contents of following lines> is a C-style string containing the data for\n"
    "    the added lines\n"
    "    --force (anywhere) writes a layout that this corworks.dll does not read\n"
    "\n"
    "Only a record file that reads as whole records of <number> lines, and as no\n"
    "other layout, is upgraded; one upgraded before is left alone. Exit status 0\n"
    "when every record file was upgraded or had been; -5 when some were not (not\n"
    "in that layout, in a layout that cannot be told, or not rewritable): each is\n"
    "named on standard error and left as it was. -6 when the records would get\n"
    "more or fewer lines per map than this corworks.dll reads, without --force:\n"
    "then nothing is written. A record file is copied to Files.backup beside it\n"
    "before it is rewritten; the copies are removed when the run exits with 0.\n"
    "\n";

namespace {

UpgradeRequest Refusal(eUPGRADE_REFUSAL status, const std::string& message)
{
    UpgradeRequest request;
    request.status = status;
    request.message = message;
    return request;
}

bool HasPrefixAndMore(const char* argument, const char* prefix)
{
    // The argument must be longer than the prefix: "-pv" alone is refused, "-pv3" passes.
    const size_t length = std::strlen(prefix);
    return std::strlen(argument) > length && std::strncmp(argument, prefix, length) == 0;
}

// The number as atoi reads it (0 when no digits follow), held to the range
// of int where atoi's result would be undefined.
int LineCountOf(const char* digits)
{
    // strtoll yields its own limit on overflow, so even a huge number ends up at INT_MAX or
    // INT_MIN. Text after the digits is ignored: "3x" gives 3.
    const long long count = std::strtoll(digits, nullptr, 10);
    return count > INT_MAX ? INT_MAX : count < INT_MIN ? INT_MIN : static_cast<int>(count);
}

std::string AddedTextOf(int argc, const char* const* argv)
{
    // Needs argv[2] already checked to start with "-L", since two characters are skipped unseen.
    // The closing space matters beyond this file: the layout check relies on the added text never
    // ending in an empty line.
    std::string text = std::string(argv[2] + 2) + " ";
    for (int i = 3; i < argc; ++i)
        text += std::string(argv[i]) + " ";
    // Both the pair and its replacement are two characters long, so the search resumes right
    // behind the new line break. For example, -La\nb becomes "a", space, line break, "b", space:
    // two added lines, each ending in a space.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, " \n");
    return text;
}

std::vector<const char*> ArgumentsWithout(const char* option, int argc, const char* const* argv, bool& found)
{
    std::vector<const char*> arguments;
    // The program name at index 0 is kept even if it equals the option, so later positions hold.
    // Only a whole argument matches; the option's text inside a longer argument stays. found is
    // set but never cleared, so the caller starts it at false.
    for (int i = 0; i < argc; ++i)
        if (i > 0 && std::strcmp(argv[i], option) == 0)
            found = true;
        else
            arguments.push_back(argv[i]);
    return arguments;
}

UpgradeRequest RequestOf(int argc, const char* const* argv)
{
    // Also guards the reads of argv[1] and argv[2] below; the program name counts, so 3 means two
    // real arguments.
    if (argc < 3)
        return Refusal(eTOO_FEW_ARGUMENTS,
                       "\nNot enough parameters; only " + std::to_string(argc) + " given.\n\n");
    if (!HasPrefixAndMore(argv[1], "-pv"))
        return Refusal(eNO_PREVIOUS_LINE_COUNT,
                       std::string("\nNot enough data to determine previous count of lines: first parameter is ") +
                           argv[1] + "\n");
    // A count of 0 cannot make groups: it is refused like a negative one.
    const int previousLineCount = LineCountOf(argv[1] + 3);
    // "-pvabc" ends here too, as its count reads as 0.
    if (previousLineCount <= 0)
        return Refusal(eNO_UPGRADE_REQUIRED, std::string("No upgrade required: ") + argv[1] + "\n");
    if (!HasPrefixAndMore(argv[2], "-L"))
        return Refusal(eNO_ADDED_LINES,
                       std::string("\nNot enough data to determine the lines to be added: second parameter is ") +
                           argv[2] + "\n");
    UpgradeRequest request;
    request.previousLineCount = previousLineCount;
    request.addedText = AddedTextOf(argc, argv);
    return request;
}

} // namespace

UpgradeRequest ReadUpgradeRequest(int argc, const char* const* argv)
{
    bool force = false;
    // The vector holds the caller's pointers, not copies, and the request keeps its own strings,
    // so nothing in it depends on the vector afterwards.
    const std::vector<const char*> arguments = ArgumentsWithout("--force", argc, argv, force);
    UpgradeRequest request = RequestOf(static_cast<int>(arguments.size()), arguments.data());
    request.force = force;
    return request;
}
