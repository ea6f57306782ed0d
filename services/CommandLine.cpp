/*
 * Builds cmd lines piece by piece, refuses those whose quoted text cmd would change, and runs the
 * others alone or joined. A CommandLine keeps two parallel texts, one to run and one to log, and a
 * refusal flag that stays set once raised; its Run methods end in RunIn, which tests the flag
 * before anything starts. CommandBatch stores copies of such lines, groups them by length in Run
 * and hands each group to Start.
 */
#include "CommandLine.h"

#include <cstring>

#include "AsciiCase.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "ProcessStart.h"

namespace {

// Names that cmd fills in itself when the environment does not hold them.
const char* const kDynamicVariables[] = {"CD",         "DATE",          "TIME",      "RANDOM",
                                         "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER"};

bool IsExpandedName(const std::string& name, const VariableLookup& lookup)
{
    // "%%" gives an empty name, which refers to no variable.
    if (name.empty())
        return false;
    for (const char* dynamic : kDynamicVariables)
        if (EqualsIgnoringCase(name, dynamic))
            return true;
    return lookup(name);
}

} // namespace

bool IsCommandLineSafe(const std::string& text, const VariableLookup& lookup)
{
    if (text.find('"') != std::string::npos)
        return false;
    for (size_t open = text.find('%'); open != std::string::npos;) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            return true;
        const std::string reference = text.substr(open + 1, close - open - 1);
        // Only the part before a colon is the name: %TEMP:~0,3% is looked up as TEMP. Without a
        // colon find gives npos and substr keeps everything.
        if (IsExpandedName(reference.substr(0, reference.find(':')), lookup))
            return false;
        // The closing sign opens the next pair. In "a%b%TEMP%" the first pair gives b; if that is
        // undefined, the second gives TEMP, which refuses the text when defined.
        open = close;
    }
    return true;
}

CommandLine::CommandLine(const std::string& command) : mText(command), mLogged(command) {}

CommandLine CommandLine::ForProgram(const std::string& programPath)
{
    CommandLine line;
    line.mIsProgram = true;
    line.mText = line.mLogged = "\"" + programPath + "\"";
    // The refusal is stored, not returned, so that a caller can go on chaining; RunIn acts on it.
    line.mRefused = programPath.empty() || !IsCommandLineSafe(programPath);
    return line;
}

std::string CommandLine::Whole(const std::string& text) const
{
    return mIsProgram ? "cmd /c \"" + text + "\"" : "cmd /c " + text;
}

CommandLine& CommandLine::Add(const std::string& text)
{
    // Nothing tests text here, so outside text has to go through AddQuoted or AddSecret.
    mText += " " + text;
    mLogged += " " + text;
    return *this;
}

CommandLine& CommandLine::AddQuoted(const std::string& text, const std::string& prefix)
{
    mRefused = mRefused || !IsCommandLineSafe(text);
    return Add(prefix + "\"" + text + "\"");
}

CommandLine& CommandLine::AddSecret(const std::string& text, const std::string& prefix)
{
    mRefused = mRefused || !IsCommandLineSafe(text);
    mHasSecret = true;
    // The prefix goes inside the quotes, unlike in AddQuoted: prefix -x and text ab give "-xab"
    // here and -x"ab" there.
    mText += " \"" + prefix + text + "\"";
    mLogged += " \"" + prefix + "***\"";
    return *this;
}

int CommandLine::Run(int wait) const
{
    return RunIn(nullptr, wait);
}

int CommandLine::RunInScratchFolder(int wait) const
{
    const std::string folder = EmptyScratchFolder();
    // Without a scratch folder the line does not run at all, instead of falling back to no given
    // folder as Run does.
    return folder.empty() ? kCommandRefused : RunIn(folder.c_str(), wait);
}

int CommandLine::RunIn(const char* currentFolder, int wait) const
{
    if (mRefused)
        return kCommandRefused;
    std::string commandLine = Whole(mText);
    const std::string logged = Whole(mLogged);
    return RunCommandInFolder(&commandLine[0], wait, mHasSecret ? logged.c_str() : nullptr, currentFolder);
}

size_t CommandLine::Length() const
{
    return Whole(mText).size();
}

namespace {

bool IsRunnable(const CommandLine& command)
{
    return !command.IsRefused() && command.Length() <= kMaxCommandLineLength;
}

// "cmd /c "a & b"": cmd takes off the outer pair of quotes of a line with
// more than two, as it does for a single program line.
const char kJoined[] = " & ";
const size_t kJoinedLineFrame = std::strlen("cmd /c \"\"");

} // namespace

bool CommandBatch::Add(const CommandLine& command)
{
    // A refused command is stored too, so that the positions passed to ended match the order of
    // the Add calls.
    mCommands.push_back(command);
    return IsRunnable(command);
}

void CommandBatch::Run(const StartEnded& ended)
{
    size_t first = 0;
    size_t length = kJoinedLineFrame;
    size_t runnable = 0;
    for (size_t i = 0; i < mCommands.size(); ++i) {
        if (!IsRunnable(mCommands[i]))
            continue;
        const size_t added = (runnable ? std::strlen(kJoined) : 0) + mCommands[i].mText.size();
        // Texts of 4000, 4000 and 200 characters: 9 + 4000 = 4009, then 4009 + 3 + 4000 = 8012,
        // then 8012 + 3 + 200 = 8215, over 8191. The first two start together and the third opens
        // a new line.
        if (runnable && length + added > kMaxCommandLineLength) {
            Start(first, i);
            ended(first, i);
            first = i;
            length = kJoinedLineFrame;
            runnable = 0;
            // Undoes the loop's ++i, so the command that did not fit is measured again. With
            // runnable at 0 it is then taken as the first of its line, and the loop moves on.
            --i;
            continue;
        }
        length += added;
        ++runnable;
    }
    // The last group may hold refused commands only: Start then runs nothing, but ended is still
    // called for the range.
    if (first < mCommands.size()) {
        Start(first, mCommands.size());
        ended(first, mCommands.size());
    }
    mCommands.clear();
}

void CommandBatch::Start(size_t first, size_t end) const
{
    std::vector<const CommandLine*> runnable;
    for (size_t i = first; i < end; ++i)
        if (IsRunnable(mCommands[i]))
            runnable.push_back(&mCommands[i]);
    if (runnable.empty())
        return;
    // A lone command goes through its own Run, which adds the frame that suits it.
    if (runnable.size() == 1) {
        runnable.front()->Run(1);
        return;
    }
    std::string joined;
    std::vector<std::string> logged;
    for (const CommandLine* command : runnable) {
        // Joins the bare mText, since the whole line gets a single "cmd /c" frame below.
        joined += (joined.empty() ? "" : kJoined) + command->mText;
        logged.push_back(command->Whole(command->mLogged));
    }
    std::string commandLine = "cmd /c \"" + joined + "\"";
    RunCommandsInFolder(&commandLine[0], 1, logged, nullptr);
}

int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait)
{
    CommandLine line(command);
    for (const std::string& path : paths)
        line.AddQuoted(path);
    return line.Run(wait);
}

void MakeFolderUnlessThere(const std::string& folder)
{
    MakeFoldersUnlessThere({folder});
}

void MakeFoldersUnlessThere(const std::vector<std::string>& folders)
{
    CommandBatch mkdirs;
    // The folders are all looked up before any mkdir runs, so a new folder and its new subfolder
    // both get a command. Should one fail because an earlier one made its folder, the "&" lets the
    // rest run.
    for (const std::string& folder : folders)
        if (!IsExistingFolder(folder))
            mkdirs.Add(CommandLine("mkdir").AddQuoted(folder));
    mkdirs.Run([](size_t, size_t) {});
}
