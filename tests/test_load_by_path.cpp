// corworks.dll loaded by its full path from a program in another folder, as
// Go's and C#'s loaders do it: it finds storeprefs.dll beside itself, not on
// the search path nor beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "AsciiCase.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

void CopyInto(const std::string& file, const std::string& folder)
{
    CreateFolder(folder);
    const std::string name = file.substr(file.rfind('\\') + 1);
    ASSERT_TRUE(CopyFileA(file.c_str(), (folder + "\\" + name).c_str(), FALSE)) << file;
}

TEST(LoadByPath, FindsStorePrefsBesideTheLibrary)
{
    ScratchFolder folder("load by path");
    SteamSandbox steam(folder / "steam");
    const std::string library = folder / "app\\library";
    const std::string program = folder / "program";
    CopyInto(ThisProgramFolder() + "\\corworks.dll", library);
    CopyInto(ThisProgramFolder() + "\\storeprefs.dll", library);
    CopyInto(ThisProgramFolder() + "\\load_by_path.exe", program);

    char saved[32767];
    const DWORD length = GetEnvironmentVariableA("PATH", saved, sizeof saved);
    ASSERT_LT(length, sizeof saved);
    SetEnvironmentVariableA("PATH", SearchPathWithout("storeprefs.dll").c_str());
    const ProgramRun run =
        RunProgram(program + "\\load_by_path.exe", "\"" + library + "\\corworks.dll\"", false, program);
    SetEnvironmentVariableA("PATH", saved);

    EXPECT_EQ(0, run.status) << run.output << run.errors;
    // Steam's folder as the registry names it, which Wine keeps in lower case.
    EXPECT_NE(std::string::npos, AsciiLowerCased(run.output).find("steam 0 " + AsciiLowerCased(steam.Root())))
        << run.output << run.errors;
}

} // namespace
