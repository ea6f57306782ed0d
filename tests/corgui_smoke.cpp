// corgui.exe as a player's shell starts it: "corgui.exe <archive>" ("Open
// with"), on a Steam sandbox, on the virtual X server that corgui-smoke.sh
// runs. The window must end up with the installation listed and no error
// shown, which it writes into its --report file each time it is idle; a
// second start hands its archive to it; keys drive it as a player's
// keyboard does; after each resize every control is painted. When
// COR_SMOKE_ARTIFACTS names a folder, the script photographs the screen
// there once the installation is listed (corgui-smoke.ready asks for the
// picture, corgui-smoke.taken says it is made) before the window is closed.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "WindowParts.h"

namespace {

// How long the window may take to answer a key, a click or a second start:
// a window that answers at all does within a second, but a machine loaded by
// parallel builds has been seen to take more than five.
constexpr int kAnswerTime = 20000;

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

// Asks corgui-smoke.sh for a picture of the screen (corgui-<name>.png beside
// the main one; the main one for ""), when there is a folder for pictures.
void Photographed(const std::string& name)
{
    const std::string artifacts = Artifacts();
    if (artifacts.empty())
        return;
    DeleteFileA((artifacts + "\\corgui-smoke.taken").c_str());
    WriteTextFile(artifacts + "\\corgui-smoke.ready", name);
    EXPECT_TRUE(WaitUntil([&] { return PathExists(artifacts + "\\corgui-smoke.taken"); }, 20000)) << name;
    DeleteFileA((artifacts + "\\corgui-smoke.ready").c_str());
}

// A started process, ended for sure when the test ends.
class Process {
public:
    explicit Process(const std::string& commandLine)
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string line = commandLine;
        started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != FALSE;
    }
    ~Process()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool Started() const { return started_; }
    DWORD Id() const { return process_.dwProcessId; }
    // Its exit status once it ended within the time; -1 when it still runs.
    int Ended(DWORD milliseconds)
    {
        if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
            return -1;
        DWORD status = 0;
        GetExitCodeProcess(process_.hProcess, &status);
        return static_cast<int>(status);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// The visible top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD process)
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == wanted->process && IsWindowVisible(window))
                wanted->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int CorguiWindows()
{
    int count = 0;
    for (HWND window = FindWindowW(L"CorguiWindow", nullptr); window;
         window = FindWindowExW(nullptr, window, L"CorguiWindow", nullptr))
        ++count;
    return count;
}

// The control of the window that has the keyboard focus; 0 for none of its controls.
int FocusedControl(HWND window)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) || !thread.hwndFocus)
        return 0;
    return GetParent(thread.hwndFocus) == window ? GetDlgCtrlID(thread.hwndFocus) : 0;
}

void Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Stroke(WORD key, WORD modifier = 0)
{
    if (modifier)
        Key(modifier, false);
    Key(key, false);
    Key(key, true);
    if (modifier)
        Key(modifier, true);
    Sleep(60);
}

// Plays keys as a player types them: "alt+m", "ctrl+f", "tab", "down", "up",
// "shift+f10", "enter", "esc", "del", "back", "4", or "text:words" typed
// letter by letter.
void Press(const std::string& keys)
{
    std::istringstream words(keys);
    std::string word;
    while (words >> word) {
        if (word.rfind("text:", 0) == 0) {
            for (char c : word.substr(5))
                Stroke(static_cast<WORD>(VkKeyScanA(c) & 0xFF));
            continue;
        }
        WORD modifier = 0;
        if (word.rfind("alt+", 0) == 0 || word.rfind("ctrl+", 0) == 0 || word.rfind("shift+", 0) == 0) {
            modifier = word[0] == 'a' ? VK_MENU : word[0] == 'c' ? VK_CONTROL : VK_SHIFT;
            word = word.substr(word.find('+') + 1);
        }
        const WORD key = word == "tab"     ? VK_TAB
                         : word == "down"  ? VK_DOWN
                         : word == "up"    ? VK_UP
                         : word == "enter" ? VK_RETURN
                         : word == "esc"   ? VK_ESCAPE
                         : word == "del"   ? VK_DELETE
                         : word == "back"  ? VK_BACK
                         : word == "f10"   ? VK_F10
                                           : static_cast<WORD>(VkKeyScanA(word[0]) & 0xFF);
        Stroke(key, modifier);
    }
}

// What the screen shows in the window's client area, as 0x00RRGGBB a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

Picture Photograph(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = picture.width;
    format.bmiHeader.biHeight = -picture.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Writes the picture as a PPM file, for a person to look at what a check saw.
void Keep(const Picture& picture, const std::string& path)
{
    std::string file = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const DWORD pixel = picture.At(x, y);
            file += static_cast<char>(pixel >> 16);
            file += static_cast<char>((pixel >> 8) & 0xFF);
            file += static_cast<char>(pixel & 0xFF);
        }
    WriteTextFile(path, file);
}

// The controls whose rectangle is all of one colour other than the window's
// background: nothing was drawn there (a blank box). An empty label is all
// background, which is how it should look.
std::string BlankControls(HWND window, const std::string& keep)
{
    const Picture picture = Photograph(window);
    if (!Artifacts().empty())
        Keep(picture, Artifacts() + "\\corgui-" + keep + ".ppm");
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const DWORD background = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    std::string blank;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        if (!IsWindowVisible(child) || !GetWindowRect(child, &place))
            continue;
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        if (place.right <= place.left || place.bottom <= place.top || place.right > picture.width ||
            place.bottom > picture.height)
            continue;
        const DWORD first = picture.At(place.left, place.top);
        bool uniform = true;
        for (int y = place.top; y < place.bottom && uniform; ++y)
            for (int x = place.left; x < place.right && uniform; ++x)
                uniform = picture.At(x, y) == first;
        if (uniform && first != background)
            blank += " " + std::to_string(GetDlgCtrlID(child));
    }
    return blank;
}

// Pairs of controls that cover each other, or a control outside the client area.
std::string Overlaps(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    std::vector<std::pair<int, RECT>> places;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // The notes lie on their lists by design; a drop-down's rectangle includes its closed list.
        if (!IsWindowVisible(child) || id == kInstallationsNote || id == kMapsNote)
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        if (id == kUsers || id == kRating)
            place.bottom = place.top + 20;
        places.push_back({id, place});
    }
    std::string found;
    for (size_t a = 0; a < places.size(); ++a) {
        const RECT& place = places[a].second;
        if (place.left < 0 || place.top < 0 || place.right > client.right || place.bottom > client.bottom)
            found += " " + std::to_string(places[a].first) + " outside";
        for (size_t b = a + 1; b < places.size(); ++b) {
            RECT both;
            if (IntersectRect(&both, &place, &places[b].second))
                found += " " + std::to_string(places[a].first) + "/" + std::to_string(places[b].first);
        }
    }
    return found;
}

// The text of the control id in a window the process shows ("" for none).
std::wstring TextOfBox(DWORD process, int id)
{
    for (HWND box : WindowsOf(process)) {
        wchar_t text[512] = L"";
        DWORD_PTR got = 0;
        HWND words = GetDlgItem(box, id);
        if (words && SendMessageTimeoutW(words, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                         2000, &got))
            return text;
    }
    return L"";
}

// Answers the game question that the process shows with the choice named, as
// a player picks it from the list and presses Enter; false when it shows none.
bool ChoseGame(DWORD process, const wchar_t* choice)
{
    for (HWND box : WindowsOf(process)) {
        HWND list = GetDlgItem(box, 212);
        DWORD_PTR row = 0;
        if (!list || !SendMessageTimeoutW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(choice), SMTO_ABORTIFHUNG, 2000, &row) ||
            static_cast<LRESULT>(row) == LB_ERR)
            continue;
        SendMessageTimeoutW(list, LB_SETCURSEL, row, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
        Press("enter");
        return true;
    }
    return false;
}

TEST(CorguiSmoke, InstallsHandsOverAnswersKeysAndPaintsEveryControl)
{
    ScratchFolder steamFolder{"steam"};
    SteamSandbox steam{steamFolder.Path()};
    ScratchFolder downloads{"downloads"};
    const std::string archive = downloads / "hl1-crossfire-pack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                    {FixtureFile("crossfire2.bsp", "VBSP two"),
                                     FixtureFile("crossfire3.bsp", "VBSP three")}));
    const std::string second = downloads / "hl1-huge-pack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(second, "7zr",
                                    {FixtureFile("huge_10.bsp", "VBSP ten"), FixtureFile("huge_2.bsp", "VBSP two"),
                                     FixtureFile("huge_1.bsp", "VBSP one")}));
    const std::string artifacts = Artifacts();
    const std::string report = (artifacts.empty() ? downloads.Path() : artifacts) + "\\corgui-smoke.txt";
    DeleteFileA(report.c_str());

    Process window("\"" + Corgui() + "\" \"" + archive + "\" --report \"" + report + "\"");
    ASSERT_TRUE(window.Started());
    auto shown = [&] { return ReadFileBytes(report); };
    const bool listed = WaitUntil(
        [&] { return Contains(shown(), "\nstatus: Installed ") || Contains(shown(), "\nerror: C"); }, 60000);
    ASSERT_TRUE(listed) << "the window never got idle after the install:\n" << shown();
    EXPECT_TRUE(Contains(shown(), "installation: hl1-crossfire-pack.7z | hl | ")) << shown();
    EXPECT_TRUE(Contains(shown(), "chosen: hl1-crossfire-pack.7z\nmap: crossfire2.bsp | never | 0\n")) << shown();
    EXPECT_TRUE(Contains(shown(), "\nstatus: Installed hl1-crossfire-pack.7z.\nerror: \n")) << shown();
    EXPECT_TRUE(Contains(shown(), "\nqueue: hl1-crossfire-pack.7z | Installed hl1-crossfire-pack.7z.\n")) << shown();

    Photographed("");

    // A second start, as "Open with" makes one, hands its archive over and ends.
    {
        Process again("\"" + Corgui() + "\" \"" + second + "\"");
        ASSERT_TRUE(again.Started());
        EXPECT_EQ(0, again.Ended(30000));
    }
    EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), "\nstatus: Installed hl1-huge-pack.7z."); }, 60000))
        << shown();
    EXPECT_EQ(1, CorguiWindows());
    EXPECT_TRUE(Contains(shown(), "chosen: hl1-huge-pack.7z\nmap: huge_1.bsp | never | 0\nmap: huge_2.bsp | never | "
                                  "0\nmap: huge_10.bsp | never | 0\n"))
        << "maps in natural order:\n"
        << shown();

    HWND main = FindWindowW(L"CorguiWindow", nullptr);
    ASSERT_NE(nullptr, main);
    SetForegroundWindow(main);
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(main) != 0; }, kAnswerTime));

    // Keys as a player presses them, each with the control that has the
    // focus afterwards and a line the report then holds ("" for none) or
    // lacks (after "!").
    struct KeyCase {
        const char* keys;
        int focused;
        std::string report;
    };
    const std::vector<KeyCase> keys = {
        {"alt+m", kMaps, ""},
        {"down", kMaps, ""},
        {"4", kMaps, "map: huge_1.bsp | never | 204\n"},
        {"alt+g", kRating, ""},
        {"down enter", kRating, "map: huge_1.bsp | never | 255\n"}, // rated, and the focus stays
        {"alt+m", kMaps, ""},
        {"enter", kMaps, "status: Steam starts huge_1.bsp of hl1-huge-pack.7z.\n"},
        {"alt+i", kInstallations, ""},
        {"tab", kInstall, ""},
        {"text:b", kInstall, ""}, // a plain letter on a button presses no button
        {"ctrl+f", kSearch, ""},
        {"text:cross", kSearch, "!installation: hl1-huge-pack.7z"},
        {"back back back back back", kSearch, "installation: hl1-huge-pack.7z"},
        {"alt+a", kAddress, ""},
        {"alt+u", kUsers, ""},
        {"alt+i", kInstallations, "chosen: hl1-huge-pack.7z\n"}, // chosen again once the search is cleared
        {"up", kInstallations, "chosen: hl1-crossfire-pack.7z\n"},
        {"del", 0, ""},                                              // the uninstall question
        {"esc", kInstallations, "installation: hl1-crossfire-pack.7z"}, // No: nothing goes, the focus is back
        {"esc", kInstallations, ""},                             // nothing runs: Escape does nothing
        {"shift+f10", 0, ""},                                    // the list's context menu
        {"esc", kInstallations, ""},
        {"alt+l", 0, ""}, // the Library menu: no control has the letter
        {"esc esc", kInstallations, ""},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.keys);
        Press(c.keys);
        if (c.focused != 0) {
            EXPECT_TRUE(WaitUntil([&] { return FocusedControl(main) == c.focused; }, kAnswerTime))
                << "focus on " << FocusedControl(main);
        }
        if (!c.report.empty() && c.report[0] == '!') {
            EXPECT_TRUE(WaitUntil([&] { return !Contains(shown(), c.report.substr(1)); }, kAnswerTime)) << shown();
        } else if (!c.report.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), c.report); }, kAnswerTime)) << shown();
        }
        EXPECT_TRUE(WaitUntil([&] { return WindowsOf(window.Id()).size() == (c.focused == 0 ? 2u : 1u); }, kAnswerTime))
            << "a box shows only while it asks";
    }

    Photographed("keys");

    // A click on a map's first star rates it one star, in place.
    {
        HWND maps = GetDlgItem(main, kMaps);
        HWND header = FindWindowExW(maps, nullptr, L"SysHeader32", nullptr);
        RECT headerPlace{};
        ASSERT_TRUE(header && GetWindowRect(header, &headerPlace));
        const int cellLeft = static_cast<int>(SendMessageW(maps, LVM_GETCOLUMNWIDTH, 0, 0) +
                                              SendMessageW(maps, LVM_GETCOLUMNWIDTH, 1, 0));
        // Into the first star of the first row, just below the header.
        POINT click{cellLeft + GetSystemMetrics(SM_CXEDGE) * 3 + 3, headerPlace.bottom - headerPlace.top + 7};
        // The list gets the button as from the mouse: the X server's pointer does not follow SendInput here.
        const LPARAM at = MAKELPARAM(click.x, click.y);
        PostMessageW(maps, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(maps, WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), "map: crossfire2.bsp | never | 51\n"); }, kAnswerTime))
            << shown();
    }

    // A locked archive asks for its password, again after a wrong one, until the right one installs it.
    ScratchFolder lockedTree{"locked"};
    WriteFixtureTree(lockedTree / "tree", {FixtureFile("locked1.bsp", "VBSP locked")});
    const std::string locked = downloads / "hl1-locked-pack.7z";
    ASSERT_EQ(0, MakeArchiveWith7zr(locked, lockedTree / "tree", "-t7z -popensesame"));
    {
        Process again("\"" + Corgui() + "\" \"" + locked + "\"");
        EXPECT_EQ(0, again.Ended(30000));
    }
    auto question = [&] { return TextOfBox(window.Id(), 201); };
    EXPECT_TRUE(WaitUntil([&] { return question().find(L"is locked by a password") != std::wstring::npos; }, 30000))
        << WideToAnsi(question());
    Photographed("password");
    Press("text:wrong enter");
    EXPECT_TRUE(WaitUntil([&] { return question().find(L"The password is wrong") != std::wstring::npos; }, 30000))
        << WideToAnsi(question());
    Press("text:opensesame enter");
    EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), "\nstatus: Installed hl1-locked-pack.7z."); }, 30000))
        << shown();
    EXPECT_FALSE(Contains(shown(), "opensesame"));

    // An address typed without its scheme downloads over http://. While it
    // arrives, an archive whose name tells no game and a lone map wait in the
    // queue; each asks for its game when its turn comes.
    const std::string web = downloads / "made.7z";
    ASSERT_EQ(0, MakeFixtureArchive(web, "7zr", {FixtureFile("web1.bsp", "VBSP web")}));
    LoopbackHttpServer server;
    HttpResource pack;
    pack.path = "/files/hl1-web-pack.7z";
    pack.content = ReadFileBytes(web);
    pack.size = static_cast<long long>(pack.content.size());
    pack.pieces = {pack.size / 2, pack.size - pack.size / 2};
    server.Serve(pack);
    // Another scheme is refused in words that say why, and what was typed stays to be mended.
    const wchar_t ftp[] = L"ftp://example.org/hl1-maps.7z";
    SendMessageW(GetDlgItem(main, kAddress), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ftp));
    PostMessageW(GetDlgItem(main, kInstallAddress), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return TextOfBox(window.Id(), 0xFFFF).find(L"only http:// and https://") !=
                                       std::wstring::npos; }, kAnswerTime));
    Press("enter");
    EXPECT_TRUE(WaitUntil([&] { return WindowsOf(window.Id()).size() == 1u; }, kAnswerTime));
    EXPECT_EQ(std::wstring(ftp), TextOfBox(window.Id(), kAddress));
    const std::string typed = server.Url(pack.path).substr(std::string("http://").size());
    const std::wstring typedWide(typed.begin(), typed.end());
    SendMessageW(GetDlgItem(main, kAddress), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typedWide.c_str()));
    PostMessageW(GetDlgItem(main, kInstallAddress), BM_CLICK, 0, 0);
    auto phase = [&] { return TextOfBox(window.Id(), kPhase); };
    EXPECT_TRUE(WaitUntil([&] { return phase().find(L"Downloading") != std::wstring::npos; }, 30000))
        << WideToAnsi(phase());
    const std::string bonus = downloads / "crossfire-bonus.7z";
    ASSERT_EQ(0, MakeFixtureArchive(bonus, "7zr", {FixtureFile("bonus1.bsp", "VBSP bonus")}));
    const std::string lone = downloads / "dm_lone.bsp";
    WriteTextFile(lone, "VBSP lone");
    {
        Process again("\"" + Corgui() + "\" \"" + bonus + "\" \"" + lone + "\"");
        EXPECT_EQ(0, again.Ended(30000));
    }
    Sleep(500);
    Photographed("queue");
    server.PieceTaken();
    auto gameQuestion = [&] { return TextOfBox(window.Id(), 211); };
    EXPECT_TRUE(WaitUntil([&] { return gameQuestion().find(L"nor its content tells its game") != std::wstring::npos; },
                          60000))
        << shown();
    Photographed("game");
    EXPECT_TRUE(ChoseGame(window.Id(), L"Half-Life (hl)"));
    EXPECT_TRUE(WaitUntil([&] { return gameQuestion().find(L"is a single map") != std::wstring::npos; }, 60000))
        << shown();
    EXPECT_TRUE(ChoseGame(window.Id(), L"Half-Life (hl)"));
    EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), "\nstatus: Installed dm_lone for Half-Life.\n"); }, 60000))
        << shown();
    EXPECT_TRUE(Contains(shown(), "queue: hl1-web-pack.7z | Installed hl1-web-pack.7z.\n")) << shown();
    EXPECT_TRUE(Contains(shown(), "crossfire-bonus.7z | Installed ")) << shown();
    EXPECT_TRUE(Contains(shown(), "installation: dm_lone | hl | ")) << shown();

    // The first install into Counter-Strike's shared addon folder says once what the game needs to read it.
    auto boxText = [&] { return TextOfBox(window.Id(), 0xFFFF); };
    for (const std::string map : {"first", "second"}) {
        const std::string name = "cs-" + map + ".zip";
        SCOPED_TRACE(name);
        const std::string cs = downloads / name;
        ASSERT_EQ(0, MakeFixtureArchive(cs, "infozip", {FixtureFile("maps\\de_" + map + ".bsp", map)}));
        Process again("\"" + Corgui() + "\" \"" + cs + "\"");
        EXPECT_EQ(0, again.Ended(30000));
        EXPECT_TRUE(WaitUntil([&] { return Contains(shown(), "\nstatus: Installed " + name + ".\n"); }, 60000))
            << shown();
        if (map == "first") {
            EXPECT_TRUE(WaitUntil(
                [&] { return boxText().find(L"\"Allow custom addon content\" is set") != std::wstring::npos; }, kAnswerTime))
                << WideToAnsi(boxText());
            Press("enter");
        }
        EXPECT_TRUE(WaitUntil([&] { return WindowsOf(window.Id()).size() == 1u; }, kAnswerTime))
            << "a note only after the first: " << WideToAnsi(boxText());
    }

    // After each resize every control is drawn, and at the least size none covers another.
    ShowWindow(main, SW_MAXIMIZE);
    Sleep(1500);
    EXPECT_EQ("", BlankControls(main, "maximised")) << "maximised";
    ShowWindow(main, SW_RESTORE);
    SetWindowPos(main, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(1500);
    EXPECT_EQ("", BlankControls(main, "least")) << "at the least size";
    EXPECT_EQ("", Overlaps(main)) << "at the least size";
    // Larger again, all of it on the screen: what lies off it cannot be photographed.
    SetWindowPos(main, nullptr, 0, 0, 1000, 740, SWP_NOZORDER);
    Sleep(1500);
    EXPECT_EQ("", BlankControls(main, "larger")) << "dragged larger";

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, window.Ended(15000));
    const std::string settings = ReadFileBytes(TestRunFolder() + "\\appdata\\corworks\\corgui.ini");
    EXPECT_TRUE(Contains(settings, "place=")) << settings;
    EXPECT_TRUE(Contains(settings, "user=")) << settings;
}

} // namespace
