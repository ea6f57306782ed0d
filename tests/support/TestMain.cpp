// Runs a test program inside a folder of its own: TEMP, appdata and
// LOCALAPPDATA point below it, so nothing the library or cor writes reaches
// the real user folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ChildTestRun.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

std::string ProgramName()
{
    std::string name = ThisProgramPath();
    name = name.substr(name.find_last_of('\\') + 1);
    return name.substr(0, name.find_last_of('.'));
}

} // namespace

int main(int argc, char** argv)
{
    // "--sleep-ms N": a child process that stays alive for a while, for
    // tests of starting commands without waiting.
    if (argc == 3 && std::string(argv[1]) == "--sleep-ms") {
        Sleep(static_cast<DWORD>(std::stoul(argv[2])));
        return 7;
    }
    testing::InitGoogleTest(&argc, argv);
    if (IsChildTestRun())
        return RUN_ALL_TESTS();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string runFolder = std::string(temp) + "cortests-" + ProgramName();
    SetTestRunFolder(runFolder);
    RemoveTree(runFolder);
    CreateFolder(runFolder + "\\temp");
    CreateFolder(runFolder + "\\appdata");
    CreateFolder(runFolder + "\\localappdata");
    SetEnvironmentVariableA("TEMP", (runFolder + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", (runFolder + "\\appdata").c_str());
    SetEnvironmentVariableA("LOCALAPPDATA", (runFolder + "\\localappdata").c_str());

    const int result = RUN_ALL_TESTS();
    RemoveTree(runFolder);
    return result;
}
