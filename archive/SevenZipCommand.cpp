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
    if (std::fseek(file, -1024, SEEK_END) != 0)
        std::rewind(file);
    char block[1024];
    tail.assign(block, std::fread(block, 1, sizeof block, file));
    std::fclose(file);
    return tail;
}

} // namespace

SevenZipCommand::SevenZipCommand(const char* command) : mLine(SevenZipLine())
{
    mLine.Add(command);
}

CommandLine SevenZipLine()
{
    return CommandLine::ForProgram(HelperProgramPath("7zr.exe"));
}

SevenZipCommand& SevenZipCommand::AddArgument(const std::string& text)
{
    mLine.Add(text);
    return *this;
}

SevenZipCommand& SevenZipCommand::AddQuoted(const std::string& text, const std::string& prefix)
{
    mLine.AddQuoted(text, prefix);
    return *this;
}

SevenZipCommand& SevenZipCommand::AddPassword(const char* password)
{
    mPasswordGiven = password && *password;
    if (!mPasswordGiven)
        mLine.Add("\"-p\"");
    else
        mLine.AddSecret(password, "-p");
    return *this;
}

SevenZipCommand& SevenZipCommand::WriteOutputTo(const std::string& file)
{
    mOutputFile = file;
    mLine.Add(">").AddQuoted(file);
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
    return watch ? RunWatched(*watch) : mLine.Run(1);
}

int SevenZipCommand::RunWatched(SevenZipWatch& watch) const
{
    const ScratchOutput errors("err");
    const ScratchOutput progress("out");
    CommandLine line = mLine;
    const bool showsProgress = mShowsProgress && mOutputFile.empty() && !progress.Path().empty();
    if (showsProgress)
        line.Add("-bsp1").AddQuoted(progress.Path(), ">");
    if (!errors.Path().empty())
        line.AddQuoted(errors.Path(), "2>");

    const WatchedWaits waits([&] { return watch.Hear(showsProgress ? LastProgressPercent(TailOf(progress.Path())) : -1); });
    const int result = line.Run(1);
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
