// The operating-system side of CorOSServices: folders, processes, file times
// and copies.
#include "CorOSServices.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "CommandLine.h"
#include "InstallLog.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "ProcessStart.h"
#include "ProgramPaths.h"
#include "corworks.h"

char* CorOSServices::szTempFolder = nullptr;
char* CorOSServices::szInstallDataFolder = nullptr;

namespace {

FILE* installLog = nullptr;
thread_local const InstallLogSink* installLogSink = nullptr;
unsigned long startedProcesses = 0;

// The value of an environment variable, or null when it is not set.
char* NewEnvironmentValue(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return nullptr;
    char* value = new char[size];
    if (GetEnvironmentVariableA(name, value, size) >= size) {
        delete[] value;
        return nullptr;
    }
    return value;
}

// The program a command line starts, given to CreateProcess by its full path
// so that it never looks in the current folder: cmd from the system folder
// for a "cmd /c" line; none for a line that names its program by full path
// (Steam), which CreateProcess takes as it stands.
std::string ApplicationOf(const char* commandLine)
{
    return StartsWithIgnoringCase(commandLine, "cmd /c ") ? SystemProgramPath("cmd.exe") : std::string();
}

// This process's environment with NoDefaultCurrentDirectoryInExePath set, so
// that a program the child looks up by name is not taken from its current
// folder either. Only the child gets it: the host's own searches stay as
// they were.
std::string ChildEnvironment()
{
    static const char kName[] = "NoDefaultCurrentDirectoryInExePath=";
    std::string block;
    bool isSet = false;
    if (char* strings = GetEnvironmentStringsA()) {
        for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
            isSet = isSet || StartsWithIgnoringCase(entry, kName);
            block.append(entry).push_back('\0');
        }
        FreeEnvironmentStringsA(strings);
    }
    if (!isSet)
        block.append(kName).append("1").push_back('\0');
    block.push_back('\0');
    return block;
}

// The child's standard input, output and error: the null device, or files
// of the caller's, or a pipe holding a text for its input; they are the only
// handles it inherits. Otherwise a child writes to a hidden console, which
// under Wine makes a 7zr extraction of 2,000 files a third slower, and a
// child that asks for input waits on a console nobody sees. cmd's own
// redirections ("> file") still go where they say.
class ChildStandardHandles {
public:
    ChildStandardHandles(const std::string& outputFile, const std::string& errorFile, const std::string& input)
    {
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        mNul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
        mOutput = outputFile.empty() ? mNul : OpenOutput(outputFile, inheritable);
        mError = errorFile.empty() ? mNul : OpenOutput(errorFile, inheritable);
        mInput = input.empty() ? mNul : PipeHolding(input, inheritable);
        if (mNul == INVALID_HANDLE_VALUE || mOutput == INVALID_HANDLE_VALUE || mError == INVALID_HANDLE_VALUE ||
            mInput == INVALID_HANDLE_VALUE)
            return;
        // Only these handles: the host's other inheritable handles (the
        // write end of a pipe it reads, say) must not stay open in a child.
        for (HANDLE handle : {mNul, mOutput, mError, mInput})
            if (std::find(mInherited.begin(), mInherited.end(), handle) == mInherited.end())
                mInherited.push_back(handle);
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        mListBytes.reset(new char[size]);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(mListBytes.get());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
            return;
        mList = list;
        mReady = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, mInherited.data(),
                                           mInherited.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
    }
    ~ChildStandardHandles()
    {
        if (mList)
            DeleteProcThreadAttributeList(mList);
        for (HANDLE handle : {mOutput, mError, mInput})
            if (handle != mNul && handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
        if (mNul != INVALID_HANDLE_VALUE)
            CloseHandle(mNul);
    }
    ChildStandardHandles(const ChildStandardHandles&) = delete;
    ChildStandardHandles& operator=(const ChildStandardHandles&) = delete;

    // False when a file or the pipe could not be made, or the child could
    // not be limited to them.
    bool IsReady() const { return mReady; }
    // Fills startup in and returns the creation flags that go with it; when
    // the handles could not be made, the child gets its hidden console.
    DWORD FillIn(STARTUPINFOEXA& startup) const
    {
        if (!mReady)
            return 0;
        startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = mInput;
        startup.StartupInfo.hStdOutput = mOutput;
        startup.StartupInfo.hStdError = mError;
        startup.lpAttributeList = mList;
        return EXTENDED_STARTUPINFO_PRESENT;
    }

private:
    // Shared for reading and deleting: the caller reads progress while the
    // child writes, and removes the file when it likes.
    static HANDLE OpenOutput(const std::string& path, SECURITY_ATTRIBUTES& inheritable)
    {
        return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // The read end of a pipe that holds text and nothing more: a secret
    // goes to the child without touching a file.
    static HANDLE PipeHolding(const std::string& text, SECURITY_ATTRIBUTES& inheritable)
    {
        HANDLE readEnd = INVALID_HANDLE_VALUE;
        HANDLE writeEnd = INVALID_HANDLE_VALUE;
        if (!CreatePipe(&readEnd, &writeEnd, &inheritable, static_cast<DWORD>(text.size() + 1)))
            return INVALID_HANDLE_VALUE;
        DWORD written = 0;
        const bool whole = WriteFile(writeEnd, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                           written == text.size();
        CloseHandle(writeEnd);
        if (whole)
            return readEnd;
        CloseHandle(readEnd);
        return INVALID_HANDLE_VALUE;
    }

    HANDLE mNul = INVALID_HANDLE_VALUE;
    HANDLE mOutput = INVALID_HANDLE_VALUE;
    HANDLE mError = INVALID_HANDLE_VALUE;
    HANDLE mInput = INVALID_HANDLE_VALUE;
    std::vector<HANDLE> mInherited;
    std::unique_ptr<char[]> mListBytes;
    LPPROC_THREAD_ATTRIBUTE_LIST mList = nullptr;
    bool mReady = false;
};

// The job of a watched child: stopping it must also end what the child
// started (cmd runs 7zr as a process of its own), and when this process
// ends (killed, or a second Ctrl-C), the job's last handle closes and ends
// them too, instead of leaving an extraction or a placement running
// without its caller. (Unwatched children are left out: a launch starts
// Steam, which must outlive the command.) Null when the process cannot be
// put into a job; then only the child itself can be ended.
class ChildJob {
public:
    explicit ChildJob(HANDLE process) : mJob(CreateJobObjectA(nullptr, nullptr))
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
        std::memset(&limits, 0, sizeof limits);
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (mJob)
            SetInformationJobObject(mJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        if (mJob && !AssignProcessToJobObject(mJob, process)) {
            CloseHandle(mJob);
            mJob = nullptr;
        }
    }
    ~ChildJob()
    {
        if (mJob)
            CloseHandle(mJob);
    }
    ChildJob(const ChildJob&) = delete;
    ChildJob& operator=(const ChildJob&) = delete;

    HANDLE Handle() const { return mJob; }

private:
    HANDLE mJob;
};

// A stopped child's processes may hold files open for a moment after the
// job was told to end; the caller removes those files next.
void WaitUntilJobIsEmpty(HANDLE job)
{
    for (int waited = 0; waited < 5000; waited += 20) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting;
        if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                       nullptr) ||
            accounting.ActiveProcesses == 0)
            return;
        Sleep(20);
    }
}

thread_local WatchedWaits* currentWatch = nullptr;

constexpr DWORD kWaitSliceMilliseconds = 200;
constexpr DWORD kStartRetryMilliseconds = 100;

void FormatLocalTime(const FILETIME& utc, char* buffer)
{
    SYSTEMTIME universal;
    SYSTEMTIME local;
    FileTimeToSystemTime(&utc, &universal);
    SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    std::memset(buffer, 0, COR_DATE_SIZE);
    std::snprintf(buffer, COR_DATE_SIZE, "%04d-%02d-%02d %02d:%02d", local.wYear, local.wMonth, local.wDay,
                  local.wHour, local.wMinute);
}

} // namespace

char* CorOSServices::GetTempFolder()
{
    if (!szTempFolder)
        szTempFolder = NewEnvironmentValue("TEMP");
    return szTempFolder;
}

char* CorOSServices::GetInstallDataFolder(const char* name)
{
    if (!szInstallDataFolder) {
        char* appData = NewEnvironmentValue("appdata");
        if (appData) {
            char* productFolder = nullptr;
            MakePath(appData, "Corvan", &productFolder);
            MakePath(productFolder, "Installed", &szInstallDataFolder);
            delete[] productFolder;
            delete[] appData;
        }
    }
    if (!szInstallDataFolder || !IsPlainFolderName(name))
        return nullptr;
    char* folder = nullptr;
    MakePath(szInstallDataFolder, name, &folder);
    return folder;
}

void CorOSServices::CleanData()
{
    delete[] szTempFolder;
    szTempFolder = nullptr;
}

int CorOSServices::Mkdir(const char* folder)
{
    if (!folder)
        return eRUN_NOT_STARTED;
    return RunCommandOnPaths("mkdir", {folder}, 1);
}

int CorOSServices::RunCommand(char* commandLine, int wait, const char* loggedText)
{
    return RunCommandInFolder(commandLine, wait, loggedText, nullptr);
}

int RunCommandInFolder(char* commandLine, int wait, const char* loggedText, const char* currentFolder)
{
    if (!commandLine)
        return eRUN_NOT_STARTED;
    return RunCommandsInFolder(commandLine, wait, {loggedText ? loggedText : commandLine}, currentFolder);
}

namespace {

// What one start of a child needs besides its command line.
struct ChildStart {
    const char* application;  // full path, or null for one the line names
    const char* currentFolder; // null keeps the caller's
    DWORD consoleFlags;       // CREATE_NO_WINDOW, or DETACHED_PROCESS for no console at all
    const ChildStandardHandles& handles;
};

// Starts the child (watched under a WatchedWaits, in a job) and waits for
// it when asked; its exit code, or eRUN_NOT_STARTED.
int StartChild(char* commandLine, int wait, const ChildStart& child)
{
    STARTUPINFOEXA startup;
    std::memset(&startup, 0, sizeof startup);
    const DWORD extended = child.handles.FillIn(startup);
    startup.StartupInfo.cb = extended ? sizeof startup : sizeof startup.StartupInfo;
    WatchedWaits* watch = wait ? WatchedWaits::Current() : nullptr;
    if (watch && watch->Stopped())
        return eRUN_NOT_STARTED;
    PROCESS_INFORMATION process;
    std::memset(&process, 0, sizeof process);
    std::string environment = ChildEnvironment();
    // A watched child starts suspended, so that it is in its job before it
    // can start a process of its own.
    const DWORD suspended = watch ? CREATE_SUSPENDED : 0;
    const auto start = [&] {
        return CreateProcessA(child.application, commandLine, nullptr, nullptr, extended ? TRUE : FALSE,
                              child.consoleFlags | extended | suspended, &environment[0], child.currentFolder,
                              &startup.StartupInfo, &process) != 0;
    };
    // Under load Wine now and then fails a start that succeeds a moment
    // later; nothing ran, so it is tried once more.
    bool started = start();
    if (!started) {
        Sleep(kStartRetryMilliseconds);
        started = start();
    }
    if (!started)
        return eRUN_NOT_STARTED;
    ++startedProcesses;

    if (watch) {
        const ChildJob job(process.hProcess);
        ResumeThread(process.hThread);
        watch->WaitFor(process.hProcess, job.Handle());
    } else if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

} // namespace

int RunCommandsInFolder(char* commandLine, int wait, const std::vector<std::string>& loggedLines,
                        const char* currentFolder)
{
    const std::string application = ApplicationOf(commandLine);
    if (!application.empty() && std::strlen(commandLine) > kMaxCommandLineLength)
        return eRUN_NOT_STARTED;
    for (const std::string& logged : loggedLines)
        LogInstallNote("Running command: " + logged);
    const ChildStandardHandles handles("", "", "");
    return StartChild(commandLine, wait,
                      {application.empty() ? nullptr : application.c_str(), currentFolder, CREATE_NO_WINDOW, handles});
}

int RunProgramLine(const ProgramCommandLine& line, const ProgramStreams& streams)
{
    if (line.IsRefused())
        return eRUN_NOT_STARTED;
    LogInstallNote("Running command: " + line.Logged() + (streams.input.empty() ? "" : " < ***"));
    const ChildStandardHandles handles(streams.outputFile, streams.errorFile, streams.input);
    if (!handles.IsReady())
        return eRUN_NOT_STARTED;
    std::string commandLine = line.Text();
    // Detached: a console program with its streams in files needs no
    // console, and under Wine each console is a conhost process of its own.
    return StartChild(&commandLine[0], 1, {line.Program().c_str(), nullptr, DETACHED_PROCESS, handles});
}

WatchedWaits::WatchedWaits(std::function<bool()> keepWaiting)
    : mKeepWaiting(std::move(keepWaiting)), mOuter(currentWatch)
{
    currentWatch = this;
}

WatchedWaits::~WatchedWaits()
{
    currentWatch = mOuter;
}

WatchedWaits* WatchedWaits::Current()
{
    return currentWatch;
}

void WatchedWaits::WaitFor(void* process, void* job)
{
    while (WaitForSingleObject(process, kWaitSliceMilliseconds) == WAIT_TIMEOUT) {
        if (mKeepWaiting())
            continue;
        mStopped = true;
        if (job)
            TerminateJobObject(job, ERROR_CANCELLED);
        else
            TerminateProcess(process, ERROR_CANCELLED);
        WaitForSingleObject(process, INFINITE);
        if (job)
            WaitUntilJobIsEmpty(job);
        return;
    }
}

void LogInstallNote(const std::string& line)
{
    if (installLog)
        std::fprintf(installLog, "%s\n", line.c_str());
    if (installLogSink)
        (*installLogSink)(line);
}

ScopedInstallLogSink::ScopedInstallLogSink(InstallLogSink sink) : mSink(std::move(sink)), mOuter(installLogSink)
{
    installLogSink = &mSink;
}

ScopedInstallLogSink::~ScopedInstallLogSink()
{
    installLogSink = mOuter;
}

unsigned long StartedProcessCount()
{
    return startedProcesses;
}

std::string EmptyScratchFolder()
{
    char* folder = nullptr;
    CorOSServices::MakePath(CorOSServices::GetTempFolder(), "corworks-empty", &folder);
    const std::string path = TakeOwnedString(folder);
    if (path.empty())
        return path;
    CreateDirectoryA(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                          !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    return isFolder ? path : std::string();
}

int CorOSServices::CopyFileA(const char* source, const char* target)
{
    if (!source || !target)
        return eCOPY_NULL_ARGUMENT;
    FILE* in = std::fopen(source, "rb");
    if (!in)
        return eCOPY_SOURCE_NOT_OPENED;
    FILE* out = std::fopen(target, "wb");
    if (!out) {
        std::fclose(in);
        return eCOPY_TARGET_NOT_OPENED;
    }

    char block[1024];
    bool failed = false;
    size_t read = 0;
    do {
        read = std::fread(block, 1, sizeof block, in);
        if (std::fwrite(block, 1, read, out) != read)
            failed = true;
    } while (read == sizeof block && !failed);
    failed = failed || std::ferror(in);

    std::fclose(in);
    failed = std::fclose(out) != 0 || failed;
    return failed ? eCOPY_INCOMPLETE : eCOPY_DONE;
}

void CorOSServices::GetFileDates(char* path, char* created, char* accessed, char* written)
{
    if (!path)
        return;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME times[3];
    const BOOL read = GetFileTime(file, &times[0], &times[1], &times[2]);
    CloseHandle(file);
    if (!read)
        return;

    char* buffers[3] = {created, accessed, written};
    for (int i = 0; i < 3; ++i)
        if (buffers[i])
            FormatLocalTime(times[i], buffers[i]);
}

void CorOSServices::GetDateTimeNow(char* buffer)
{
    if (!buffer)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FormatLocalTime(now, buffer);
}

void CorOSServices::SetFileDatesToNow(char* path, char which)
{
    if (!path)
        return;
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    if (which & 1)
        SetFileTime(file, &now, nullptr, nullptr);
    if (which & 2)
        SetFileTime(file, nullptr, &now, nullptr);
    if (which & 4)
        SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
}

FILE* GetCorInstallLogFilePtr(void)
{
    return installLog;
}

void SetCorInstallLogFilePtr(FILE* log)
{
    installLog = log;
}
