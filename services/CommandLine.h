#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Every child process of the library is a "cmd /c" line with each outside
// text between double quotes. Inside quotes cmd still ends the quoting at a
// double quote and expands %NAME% (also %NAME:~a,b%, %NAME:x=y%) when NAME is
// defined, so "my%20map.zip" is safe and "100%TEMP%.zip" is not.

// True when a variable of this name is defined for the child cmd.
using VariableLookup = std::function<bool(const std::string& name)>;

// True when text reaches the program as written between double quotes. Every
// pair of neighbouring percent signs is tested, since cmd resumes at the
// closing one after a name it leaves alone.
bool IsCommandLineSafe(const std::string& text, const VariableLookup& lookup);
// The same against this process's environment, which the child cmd inherits.
bool IsCommandLineSafe(const std::string& text);

enum eCOMMAND_LINE_RESULT {
    eCOMMAND_REFUSED = -1
};

// The longest command line cmd takes, in characters: it refuses (and some
// versions crash on) a longer one.
constexpr size_t kMaxCommandLineLength = 8191;

// One "cmd /c" line; a single refused text refuses the whole line, so that no
// part of it runs.
class CommandLine {
public:
    // A command of cmd itself: "cmd /c command".
    explicit CommandLine(const std::string& command);
    // A program named by its full path, which cmd would otherwise look for in
    // the current folder first: "cmd /c ""program" ..."". cmd takes off the
    // outer pair of quotes of a line that begins with one. An empty path (a
    // program found nowhere) refuses the line.
    static CommandLine ForProgram(const std::string& programPath);

    // Switches and redirections, written as they stand.
    CommandLine& Add(const std::string& text);
    // prefix"text", for a path or a name.
    CommandLine& AddQuoted(const std::string& text, const std::string& prefix = "");
    // "prefixtext" (a switch with its value), shown as "prefix***" in the log.
    CommandLine& AddSecret(const std::string& text, const std::string& prefix);

    bool IsRefused() const { return mRefused; }
    // The length of the whole "cmd /c" line.
    size_t Length() const;
    // What CorOSServices::RunCommand returns, or eCOMMAND_REFUSED.
    int Run(int wait) const;
    // The same with an empty folder of the library's own as the current
    // folder, for commands that remove things: under Wine, rmdir of a tree
    // deeper than 260 characters empties its current folder. Refused when
    // that folder cannot be made.
    int RunInScratchFolder(int wait) const;

private:
    friend class CommandBatch;
    CommandLine() = default;
    std::string Whole(const std::string& text) const;
    int RunIn(const char* currentFolder, int wait) const;

    bool mIsProgram = false;
    std::string mText;
    std::string mLogged;
    bool mHasSecret = false;
    bool mRefused = false;
};

// The consecutive commands of one step, run together in one "cmd /c" start:
// under Wine every start costs a fifth of a second. What fits on one line is
// joined with "&"; more goes into a command file of the library's own, or,
// for text beyond plain ASCII (which a command file would not read back as
// written), into as few joined lines as cmd's line length allows. Each
// command runs whatever the one before it did; the log shows each on its own
// line as if started alone. A start gives no outcome per command, so the
// caller looks at what each one made.
class CommandBatch {
public:
    // Called once a start has ended with the commands it held: [first, end)
    // in the order they were added, refused ones among them.
    using StartEnded = std::function<void(size_t first, size_t end)>;

    // False for a refused command (or one longer than a line by itself),
    // which is never run; the others of its start are.
    bool Add(const CommandLine& command);
    // Runs every command added, waiting for each start; then empties the batch.
    void Run(const StartEnded& ended);

private:
    // False, running nothing, when the commands fit on one line or cannot
    // go into a command file.
    bool RunAsCommandFile() const;
    void RunJoined(const StartEnded& ended) const;
    // Starts the runnable commands of [first, end) as one line.
    void Start(size_t first, size_t end) const;

    std::vector<CommandLine> mCommands;
};

// "cmd /c <command> "<path>" ...": the common shape of folder and file commands.
int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait);

// "cmd /c mkdir "<folder>"" unless the folder exists (mkdir also makes the
// folders leading to it): every start of cmd costs.
void MakeFolderUnlessThere(const std::string& folder);
// The same for several folders, in order, in one start.
void MakeFoldersUnlessThere(const std::vector<std::string>& folders);
