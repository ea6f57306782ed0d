// corgui.exe as a player's shell starts it: "corgui.exe <archive>" ("Open
// with"), on a Steam sandbox, on the virtual X server that corgui-smoke.sh
// runs. The window must end up with the installation listed and no error
// shown, which it writes into its --report file each time it is idle. When
// COR_SMOKE_ARTIFACTS names a folder, the script photographs the screen
// there once the installation is listed (corgui-smoke.ready asks for the
// picture, corgui-smoke.taken says it is made) before the window is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ArchiveFixtures.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"

namespace {

std::string Corgui()
{
    std::string path = COR_CORGUI;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

std::string Artifacts()
{
    char folder[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA("COR_SMOKE_ARTIFACTS", folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? folder : "";
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The running window: started, and ended for sure when the test ends.
class Window {
public:
    explicit Window(const std::string& commandLine)
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string line = commandLine;
        started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != FALSE;
    }
    ~Window()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool Started() const { return started_; }
    // Closes the window as its close box does; its exit status, or -1 when it stayed.
    int Close()
    {
        HWND window = FindWindowW(L"CorguiWindow", nullptr);
        if (!window || !PostMessageW(window, WM_CLOSE, 0, 0) ||
            WaitForSingleObject(process_.hProcess, 15000) != WAIT_OBJECT_0)
            return -1;
        DWORD status = 0;
        GetExitCodeProcess(process_.hProcess, &status);
        return static_cast<int>(status);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

TEST(CorguiSmoke, InstallsTheArchiveOfItsCommandLineAndListsIt)
{
    ScratchFolder steamFolder{"steam"};
    SteamSandbox steam{steamFolder.Path()};
    ScratchFolder downloads{"downloads"};
    const std::string archive = downloads / "hl1-crossfire-pack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                    {FixtureFile("crossfire2.bsp", "VBSP two"),
                                     FixtureFile("crossfire3.bsp", "VBSP three")}));
    const std::string artifacts = Artifacts();
    const std::string report = (artifacts.empty() ? downloads.Path() : artifacts) + "\\corgui-smoke.txt";
    DeleteFileA(report.c_str());

    Window window("\"" + Corgui() + "\" \"" + archive + "\" --report \"" + report + "\"");
    ASSERT_TRUE(window.Started());
    const bool listed = WaitUntil(
        [&] {
            const std::string shown = ReadFileBytes(report);
            return Contains(shown, "\nstatus: Installed ") || Contains(shown, "\nerror: C");
        },
        60000);
    const std::string shown = ReadFileBytes(report);
    ASSERT_TRUE(listed) << "the window never got idle after the install:\n" << shown;
    EXPECT_TRUE(Contains(shown, "installation: hl1-crossfire-pack.7z | hl | ")) << shown;
    EXPECT_TRUE(Contains(shown, "chosen: hl1-crossfire-pack.7z\nmap: crossfire2.bsp | never | 0\n")) << shown;
    EXPECT_TRUE(Contains(shown, "\nstatus: Installed hl1-crossfire-pack.7z.\nerror: \n")) << shown;

    if (!artifacts.empty()) {
        WriteTextFile(artifacts + "\\corgui-smoke.ready", "");
        EXPECT_TRUE(WaitUntil([&] { return PathExists(artifacts + "\\corgui-smoke.taken"); }, 20000));
    }
    EXPECT_EQ(0, window.Close());
}

} // namespace
