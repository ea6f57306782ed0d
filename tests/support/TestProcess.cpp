/*
 * Runs other programs for the tests and captures what they write. RunProgram widens its arguments
 * and hands over to RunProgramWide, which opens new files in the run folder, lets the child
 * inherit them as its output handles, waits for it to end and reads the files back. The run folder
 * must therefore be set and exist before the first run. WaitUntil serves effects that have no
 * process to wait for, and SearchPathWithout builds a PATH on which a given program is not found.
 */
#include "TestProcess.h"

#include <windows.h>

#include "TestFiles.h"
#include "TestText.h"

std::string ThisProgramPath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

std::string ThisProgramFolder()
{
    const std::string path = ThisProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

namespace {

HANDLE NewInheritableFile(const std::string& path)
{
    // TRUE makes the handle inheritable; without it the child could not write to it. CREATE_NEW
    // fails on an existing file instead of emptying it, and shared reading lets the result be read
    // while a leftover helper still holds the file.
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::string& arguments, bool errorsIntoOutput,
                      const std::string& currentFolder)
{
    // As CreateProcessA would take them.
    return RunProgramWide(program, AnsiToWide(arguments), errorsIntoOutput, currentFolder);
}

ProgramRun RunProgramWide(const std::string& program, const std::wstring& arguments, bool errorsIntoOutput,
                          const std::string& currentFolder)
{
    // Files of their own for every run: a helper process of an earlier run
    // may still hold the last ones open.
    static int runs = 0;
    // The first run writes run-1-output.txt and run-1-errors.txt. The counter has no lock, so runs
    // must not start from several threads at once.
    const std::string stem = TestRunFolder() + "\\run-" + std::to_string(++runs);
    ProgramRun run;
    const HANDLE output = NewInheritableFile(stem + "-output.txt");
    // One handle for both streams keeps their text in the order it was written.
    const HANDLE errors = errorsIntoOutput ? output : NewInheritableFile(stem + "-errors.txt");
    if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = errors;
        const std::wstring programPath = AnsiToWide(program);
        const std::wstring folder = AnsiToWide(currentFolder);
        // The quoted program path becomes the child's first argument, even with blanks in it; the
        // arguments follow exactly as given. The string is not const because CreateProcessW may
        // write into its buffer.
        std::wstring commandLine = L"\"" + programPath + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        PROCESS_INFORMATION process = {};
        const auto start = [&] {
            return CreateProcessW(programPath.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process) != 0;
        };
        // Under load Wine now and then fails a start that succeeds a moment
        // later (the run's status then stays unset).
        bool started = start();
        if (!started) {
            Sleep(100);
            started = start();
        }
        if (started) {
            // No time limit: a child that never ends holds the test here.
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD exitCode = 0;
            GetExitCodeProcess(process.hProcess, &exitCode);
            run.status = static_cast<int>(exitCode);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    // With errorsIntoOutput both names stand for one handle, which must not be closed twice.
    if (!errorsIntoOutput && errors != INVALID_HANDLE_VALUE)
        CloseHandle(errors);
    run.output = ReadFileBytes(stem + "-output.txt");
    if (!errorsIntoOutput)
        run.errors = ReadFileBytes(stem + "-errors.txt");
    return run;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // Counts the sleeps, not the time condition takes. With timeoutMs 50 it checks at 0, 20 and
    // 40, then once more after the last sleep; with 0 it checks once.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (condition())
            return true;
        Sleep(20);
    }
    return condition();
}

std::string SearchPathWithout(const std::string& program)
{
    char value[32767];
    const DWORD length = GetEnvironmentVariableA("PATH", value, sizeof value);
    // For a value that does not fit, the call returns the size needed, which is not below the
    // buffer's; that counts as an empty path, as a missing variable does.
    const std::string path = length < sizeof value ? std::string(value, length) : std::string();
    std::string result;
    // The last folder has no semicolon, so end becomes the text's size and start passes it, which
    // ends the loop. Empty parts are dropped: "a;;b" gives "a;b" when neither folder holds
    // program.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && !PathExists(folder + "\\" + program))
            result += (result.empty() ? "" : ";") + folder;
        start = end + 1;
    }
    return result;
}
