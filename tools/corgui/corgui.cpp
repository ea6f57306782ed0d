// corgui.exe, the players' window on corworks.dll:
//   corgui [archive or address...] [--report <file>]
// Each archive (as Explorer's "Open with" passes it) or http(s) address is
// installed in turn once the window is up. One window serves a Windows
// user: a second start hands its archives and addresses to the running
// window, brings it forward and ends. --report names a file that gets what
// the window lists and shows each time it is idle, for tests.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "MainWindow.h"
#include "TextCodes.h"
#include "WindowParts.h"

namespace {

MainWindow::Startup StartupOf(int count, wchar_t** arguments)
{
    MainWindow::Startup startup;
    for (int index = 1; index < count; ++index) {
        const std::wstring argument = arguments[index];
        if (argument == L"--report" && index + 1 < count)
            startup.reportFile = arguments[++index];
        else
            startup.installs.push_back(Utf8FromWide(argument));
    }
    return startup;
}

HACCEL Shortcuts()
{
    ACCEL keys[] = {{FVIRTKEY, VK_F5, kReload},
                    {FVIRTKEY | FCONTROL, 'O', kInstall},
                    {FVIRTKEY | FCONTROL, 'F', kFindField}};
    return CreateAcceleratorTableW(keys, 3);
}

// The mutex that marks the window of this Windows user; held until the process ends.
bool FirstOfThisUser()
{
    wchar_t user[256] = L"";
    DWORD length = 256;
    GetUserNameW(user, &length);
    const std::wstring name = std::wstring(L"Local\\corworks-corgui-") + user;
    CreateMutexW(nullptr, FALSE, name.c_str());
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

// The first start may still be making its window: wait for it a little.
int HandOverToRunning(const std::vector<std::string>& installs)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (void* running = MainWindow::Running())
            return MainWindow::HandOver(running, installs) ? 0 : 1;
        Sleep(100);
    }
    return 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    MainWindow::Startup startup = StartupOf(count, arguments);
    LocalFree(arguments);
    if (!FirstOfThisUser())
        return HandOverToRunning(startup.installs);

    // The folder dialog needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    MainWindow window;
    if (!MainWindow::Register(instance) || !window.Create(instance, show, std::move(startup)))
        return 1;
    HACCEL shortcuts = Shortcuts();
    HWND main = static_cast<HWND>(window.Handle());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.PreTranslate(&message) || TranslateAcceleratorW(main, shortcuts, &message) ||
            IsDialogMessageW(main, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyAcceleratorTable(shortcuts);
    CoUninitialize();
    return static_cast<int>(message.wParam);
}
