/*
 * Runs one test of this same executable in a child process and lets the parent wait for it, kill
 * it and read its output. The constructor prepares an output file, an environment block and a job,
 * then starts the child suspended so that it is in the job before it runs any code. An environment
 * variable carries the parent's run folder across; IsChildTestRun, called in the child, finds it
 * there and adopts that folder. The process handle stays open until the destructor, since Wait and
 * Kill depend on it.
 */
#include "ChildTestRun.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"

namespace {

const char kParentRunFolder[] = "COR_TEST_PARENT_RUN_FOLDER";

// This process's environment with the changes applied, as the block that
// CreateProcess takes: sorted, NUL-separated, ending in an empty string.
std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes)
{
    // Windows ignores case in variable names, so names are folded for the key: a change to "Path"
    // replaces "PATH" instead of adding a second one. The map's order also gives the sorting the
    // block needs.
    std::map<std::string, std::string> variables; // upper-case name to "Name=value"
    char* block = GetEnvironmentStringsA();
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        // Searching from the second character keeps Windows' hidden entries such as "=C:=C:\dir",
        // whose names begin with an equals sign.
        const size_t equals = text.find('=', 1);
        if (equals != std::string::npos)
            variables[Lower(text.substr(0, equals))] = text;
    }
    FreeEnvironmentStringsA(block);
    for (const auto& change : changes) {
        if (change.second.empty())
            variables.erase(Lower(change.first));
        else
            variables[Lower(change.first)] = change.first + "=" + change.second;
    }
    // Set after the caller's changes, so they cannot remove or redirect it.
    variables[Lower(kParentRunFolder)] = std::string(kParentRunFolder) + "=" + TestRunFolder();
    std::string result;
    // Two variables give "A=1", NUL, "B=2", NUL, and the return adds the NUL that ends the block.
    for (const auto& variable : variables)
        result += variable.second + '\0';
    return result + '\0';
}

// Ends every process that parent started, and what those started in turn.
// Under Wine a command that the child was starting at the moment its job was
// ended can escape the job and hang, holding files of the test.
void KillDescendantsOf(DWORD parent)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<DWORD> children;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    // The second condition skips a process listed as its own parent, which would make the
    // recursion endless.
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    for (DWORD child : children) {
        // Depth first: a child's own descendants are ended before it is. Each level takes a new
        // snapshot.
        KillDescendantsOf(child);
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child)) {
            TerminateProcess(process, 99);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

} // namespace

ChildTestRun::ChildTestRun(const std::string& test, const std::vector<std::pair<std::string, std::string>>& environment)
{
    static int runs = 0;
    mOutputPath = TestRunFolder() + "\\child-" + std::to_string(++runs) + ".txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // The handle is inheritable so that the child can write to it, and reading is shared so that
    // Output works while the child still runs.
    HANDLE output = CreateFileA(mOutputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string commandLine =
        "\"" + ThisProgramPath() + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    std::string block = EnvironmentBlock(environment);
    // The child runs in a job of its own: killing it also ends the commands
    // it started, which would otherwise linger with this program's output
    // streams inherited.
    mJob = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (mJob)
        SetInformationJobObject(mJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                       &block[0], nullptr, &startup, &process)) {
        // Must come before ResumeThread: processes that the child starts join its job only if it
        // is already in one.
        if (mJob)
            AssignProcessToJobObject(mJob, process.hProcess);
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        mProcess = process.hProcess;
    }
    // The child has its own inherited handle, so the parent's copy is no longer needed.
    CloseHandle(output);
}

ChildTestRun::~ChildTestRun()
{
    if (!mProcess)
        return;
    Kill();
    CloseHandle(mProcess);
    if (mJob)
        CloseHandle(mJob);
}

// False both on a timeout and when the child never started. A time of 0 only polls.
bool ChildTestRun::Wait(int timeoutMs)
{
    return mProcess && WaitForSingleObject(mProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

void ChildTestRun::Kill()
{
    if (mJob)
        TerminateJobObject(mJob, 99);
    // Covers a child without a job, and one whose job was ended but which has not finished yet.
    // Afterwards the child is certainly gone and can start nothing more.
    if (mProcess && !Wait(0)) {
        TerminateProcess(mProcess, 99);
        WaitForSingleObject(mProcess, INFINITE);
    }
    // The open handle keeps the ended child's process id from being reused, so the search cannot
    // hit another process's children.
    if (mProcess)
        KillDescendantsOf(GetProcessId(mProcess));
}

std::string ChildTestRun::Output() const
{
    return ReadFileBytes(mOutputPath);
}

// A crash leaves no such line, and a filter that matches no test reports 0 tests, so both count as
// not passed.
bool ChildTestRun::Passed() const
{
    return Output().find("[  PASSED  ] 1 test.") != std::string::npos;
}

bool IsChildTestRun()
{
    const char* parentRunFolder = std::getenv(kParentRunFolder);
    if (!parentRunFolder)
        return false;
    SetTestRunFolder(parentRunFolder);
    return true;
}
