/*
 * Builds one 7zr command line and runs it. The Add calls and their like only collect arguments,
 * the output file and the text for standard input; nothing starts before Run. Without a current
 * watch the line runs as it is. Under one, errors and, if asked for, progress go to scratch files,
 * which are polled while 7zr works and read for the cause when it fails.
 */
#include "SevenZipCommand.h"

#include <cstdio>

#include "InstallLog.h"
#include "ProcessStart.h"
#include "ProgramPaths.h"
#include "ScratchOutput.h"
#include "SevenZipOutput.h"
#include "SevenZipWatch.h"
#include "WholeFile.h"

namespace {

// The end of a file that 7zr is still writing: progress lines overwrite
// each other, so the last kilobyte holds the latest.
std::string TailOf(const std::string& path)
{
    std::string tail;
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file)
        return tail;
    // Seeking fails when the file is shorter than 1024 bytes; then all of it is read from the
    // start.
    if (std::fseek(file, -1024, SEEK_END) != 0)
        std::rewind(file);
    char block[1024];
    tail.assign(block, std::fread(block, 1, sizeof block, file));
    std::fclose(file);
    return tail;
}

// Reads what 7zr added to its output file since the last call and counts
// the files it began to write.
class WrittenFilesCounter {
public:
    explicit WrittenFilesCounter(const std::string& path) : mPath(path) {}

    long long Count()
    {
        FILE* file = mPath.empty() ? nullptr : std::fopen(mPath.c_str(), "rb");
        if (!file)
            return mCounter.Count();
        // The file is opened anew at each call, and mRead skips what was already counted. A line
        // cut in two between calls is still counted once, since mCounter keeps its state.
        if (std::fseek(file, mRead, SEEK_SET) == 0) {
            char block[16384];
            for (size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0; mRead += static_cast<long>(read))
                mCounter.Feed(block, read);
        }
        std::fclose(file);
        return mCounter.Count();
    }

private:
    std::string mPath;
    long mRead = 0;
    WrittenFileLines mCounter;
};

} // namespace

SevenZipCommand::SevenZipCommand(const char* command) : mLine(HelperProgramPath("7zr.exe"))
{
    mLine.Add(command);
}

SevenZipCommand& SevenZipCommand::Add(const std::string& argument)
{
    if (argument.find('"') != std::string::npos)
        mLine.Refuse();
    mLine.Add(argument);
    return *this;
}

SevenZipCommand& SevenZipCommand::AddPassword(const char* password)
{
    // Null and "" both mean no password; SevenZipFailureCause later needs this to tell a missing
    // password from a wrong one.
    mPasswordGiven = password && *password;
    const std::string text = mPasswordGiven ? password : "";
    if (!mPasswordGiven)
        mLine.Add("-p");
    else if (text.find('"') != std::string::npos)
        mInput = text + "\r\n";
    else
        mLine.AddSecret(text, "-p");
    return *this;
}

SevenZipCommand& SevenZipCommand::WriteOutputTo(const std::string& file)
{
    mOutputFile = file;
    return *this;
}

SevenZipCommand& SevenZipCommand::ShowProgress()
{
    mShowsProgress = true;
    return *this;
}

int SevenZipCommand::Run() const
{
    SevenZipWatch* watch = SevenZipWatch::Current();
    return watch ? RunWatched(*watch) : RunProgramLine(mLine, {mOutputFile, "", mInput});
}

int SevenZipCommand::RunWatched(SevenZipWatch& watch) const
{
    const ScratchOutput errors("err");
    const ScratchOutput progress("out");
    // The progress switches go onto a copy, so mLine stays the same for another Run.
    ProgramCommandLine line = mLine;
    // Progress takes up 7zr's standard output, so it is given up when that goes to the caller's
    // file, or when there is no temporary folder.
    const bool showsProgress = mShowsProgress && mOutputFile.empty() && !progress.Path().empty();
    if (showsProgress)
        line.Add("-bsp1").Add("-bb1");
    WrittenFilesCounter written(showsProgress ? progress.Path() : "");

    // The lambda refers to progress and written, so both are declared before waits and outlive it.
    const WatchedWaits waits([&] {
        // -1 stands for an unknown percentage, as LastProgressPercent also returns before the
        // first update.
        if (!showsProgress)
            return watch.Hear({-1, 0});
        return watch.Hear({LastProgressPercent(TailOf(progress.Path())), written.Count()});
    });
    const int result = RunProgramLine(line, {showsProgress ? progress.Path() : mOutputFile, errors.Path(), mInput});
    // Asked before the exit code, because a stopped 7zr can also end with a code other than 0 and
    // would be logged as a failed archive.
    if (waits.Stopped()) {
        watch.NoteStopped();
    } else if (result != 0) {
        std::string output = errors.Text();
        // What 7-Zip said goes into the log: its own words are the first
        // thing to read when an archive fails.
        LogInstallNote("7-Zip exited with " + std::to_string(result) + ": " + output);
        if (!mOutputFile.empty())
            ReadWholeFile(mOutputFile.c_str(), false, output);
        watch.NoteFailure(SevenZipFailureCause(output + progress.Text(), mPasswordGiven));
    }
    return result;
}
