#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "StatusWords.h"
#include "TextCodes.h"
#include "WindowParts.h"

namespace {

enum : UINT { kProgressMessage = WM_APP + 1, kDoneMessage = WM_APP + 2 };

HWND Control(void* window, int id)
{
    return GetDlgItem(static_cast<HWND>(window), id);
}

void AddColumns(HWND list, std::initializer_list<const wchar_t*> names)
{
    int index = 0;
    for (const wchar_t* name : names) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(name);
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&column));
    }
}

void AddRow(HWND list, int row, const std::vector<std::string>& cells)
{
    int index = 0;
    for (const std::string& cell : cells) {
        std::wstring text = WideFromUtf8(cell);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = index;
        item.pszText = text.data();
        SendMessageW(list, index++ == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
}

void ChooseRow(HWND list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

// Replaces every row of the list, drawn once when all are in; the row
// chosen (-1: none) is selected.
void FillRows(HWND list, const std::vector<std::vector<std::string>>& rows, int chosen)
{
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t row = 0; row < rows.size(); ++row)
        AddRow(list, static_cast<int>(row), rows[row]);
    if (chosen >= 0)
        ChooseRow(list, chosen);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

int ChosenRow(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        owner->Attach(window);
    }
    auto* owner = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    intptr_t result = 0;
    if (owner && owner->Handle(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t kClassName[] = L"CorguiWindow";

} // namespace

bool MainWindow::Register(void* instance)
{
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = WindowProcedure;
    type.hInstance = static_cast<HINSTANCE>(instance);
    type.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    type.hIconSm = type.hIcon;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type) != 0;
}

bool MainWindow::Create(void* instance, int show, Startup startup)
{
    mPendingInstalls = std::move(startup.installs);
    mReportFile = std::move(startup.reportFile);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kClassName, kTitle,
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                  nullptr, static_cast<HINSTANCE>(instance), this);
    if (!window)
        return false;
    RECT size{0, 0, Scaled(860), Scaled(620)};
    AdjustWindowRectEx(&size, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(window, nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, show);
    UpdateWindow(window);
    ShowIdle("", mModel.Reload());
    FillUsers();
    FillInstallations();
    StartNextInstall();
    return true;
}

int MainWindow::Scaled(int pixels) const
{
    return MulDiv(pixels, mDpi, 96);
}

bool MainWindow::Handle(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_CREATE:
        CreateControls();
        return true;
    case WM_SIZE:
        LayOut();
        return true;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {Scaled(640), Scaled(480)};
        return true;
    }
    case WM_DPICHANGED: {
        mDpi = HIWORD(wParam);
        UpdateFont();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(static_cast<HWND>(mWindow), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_NOTIFY:
        Notified(reinterpret_cast<void*>(lParam));
        return true;
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT index = 0; index < count; ++index) {
            wchar_t path[MAX_PATH];
            if (DragQueryFileW(drop, index, path, MAX_PATH))
                Enqueue(Utf8FromWide(path));
        }
        DragFinish(drop);
        return true;
    }
    case kProgressMessage:
        ShowProgress();
        return true;
    case kDoneMessage:
        TaskEnded();
        return true;
    case WM_CLOSE:
        Closing();
        return true;
    case WM_DESTROY:
        if (mFont)
            DeleteObject(static_cast<HFONT>(mFont));
        PostQuitMessage(0);
        return true;
    default:
        return false;
    }
}

void MainWindow::CreateControls()
{
    HWND window = static_cast<HWND>(mWindow);
    HDC screen = GetDC(window);
    mDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(window, screen);
    auto make = [window](DWORD exStyle, const wchar_t* type, const wchar_t* text, DWORD style, int id) {
        return CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD list = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    make(0, L"STATIC", L"Steam &user:", SS_LEFT, kUserLabel);
    make(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kUsers);
    make(0, L"STATIC", L"&Installations:", SS_LEFT, kInstallationsLabel);
    HWND installations = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", list, kInstallations);
    make(0, L"BUTTON", L"I&nstall\u2026", button, kInstall);
    make(0, L"BUTTON", L"&Play", button, kPlay);
    make(0, L"BUTTON", L"&Verify", button, kVerify);
    make(0, L"BUTTON", L"Unins&tall\u2026", button, kUninstall);
    make(0, L"BUTTON", L"&Back up\u2026", button, kBackup);
    make(0, L"BUTTON", L"R&estore\u2026", button, kRestore);
    make(0, L"STATIC", L"&Maps:", SS_LEFT, kMapsLabel);
    HWND maps = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", list, kMaps);
    make(0, L"STATIC", L"Ratin&g (0\u2013255):", SS_LEFT, kRatingLabel);
    HWND rating = make(WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, kRating);
    HWND spin = make(0, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                     kRatingSpin);
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(rating), 0);
    SendMessageW(spin, UDM_SETRANGE32, 0, 255);
    make(0, L"BUTTON", L"&Rate", button, kRate);
    make(0, L"STATIC", L"Install from &address:", SS_LEFT, kAddressLabel);
    HWND address = make(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kAddress);
    SendMessageW(address, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"https://\u2026/hl1-some-maps.7z"));
    make(0, L"BUTTON", L"&Download and install", button, kInstallAddress);
    make(0, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS, kPhase);
    make(0, PROGRESS_CLASSW, L"", 0, kProgress);
    make(0, L"BUTTON", L"&Cancel", button, kCancel);
    make(WS_EX_STATICEDGE, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, kStatus);
    for (HWND view : {installations, maps})
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    AddColumns(installations, {L"Name", L"Game", L"Kind", L"Installed", L"State"});
    AddColumns(maps, {L"Map", L"Last played", L"Rating"});
    mWorker = std::make_unique<Worker>(mWindow, kProgressMessage, kDoneMessage);
    UpdateFont();
    EnableActions();
}

void MainWindow::UpdateFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The metrics are for the system's DPI; a window moved to another monitor scales them.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, mDpi, systemDpi);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    for (HWND child = GetWindow(static_cast<HWND>(mWindow), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (mFont)
        DeleteObject(static_cast<HFONT>(mFont));
    mFont = font;
    LayOut();
}

void MainWindow::LayOut()
{
    HWND window = static_cast<HWND>(mWindow);
    RECT client;
    GetClientRect(window, &client);
    const int margin = Scaled(10), gap = Scaled(6), line = Scaled(23), label = Scaled(18);
    const int buttonWidth = Scaled(112);
    const int width = client.right - 2 * margin;
    auto place = [window](int id, int x, int y, int w, int h) {
        SetWindowPos(GetDlgItem(window, id), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int y = margin;
    place(kUserLabel, margin, y + Scaled(4), Scaled(80), label);
    place(kUsers, margin + Scaled(84), y, Scaled(280), Scaled(200));
    y += line + gap;

    // The rows below the lists are fixed; the two lists share what is left, the installations more.
    const int belowLists = Scaled(4) + gap + (line + 2 * gap) + (line + gap) + (label + Scaled(4)) + margin;
    const int lists = client.bottom - y - 2 * label - gap - belowLists;
    const int installationsHeight = lists * 11 / 20;
    const int listWidth = width - buttonWidth - gap;
    place(kInstallationsLabel, margin, y, listWidth, label);
    y += label;
    place(kInstallations, margin, y, listWidth, installationsHeight);
    int buttonY = y;
    for (int id : {kInstall, kPlay, kVerify, kUninstall, kBackup, kRestore}) {
        place(id, margin + listWidth + gap, buttonY, buttonWidth, line + Scaled(3));
        buttonY += line + Scaled(3) + gap;
    }
    y += installationsHeight + gap;
    place(kMapsLabel, margin, y, listWidth, label);
    y += label;
    const int mapsHeight = lists - installationsHeight;
    place(kMaps, margin, y, listWidth, mapsHeight);
    place(kRatingLabel, margin + listWidth + gap, y, buttonWidth, label);
    place(kRating, margin + listWidth + gap, y + label, buttonWidth - Scaled(20), line);
    SendMessageW(GetDlgItem(window, kRatingSpin), UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(GetDlgItem(window, kRating)), 0);
    place(kRate, margin + listWidth + gap, y + label + line + gap, buttonWidth, line + Scaled(3));
    y += mapsHeight + gap + Scaled(4);

    place(kAddressLabel, margin, y + Scaled(4), Scaled(140), label);
    place(kAddress, margin + Scaled(144), y, width - Scaled(144) - Scaled(160) - gap, line);
    place(kInstallAddress, client.right - margin - Scaled(160), y, Scaled(160), line + Scaled(2));
    y += line + 2 * gap;

    const int cancelWidth = Scaled(90);
    place(kPhase, margin, y + Scaled(4), Scaled(260), label);
    place(kProgress, margin + Scaled(266), y + Scaled(2), width - Scaled(266) - cancelWidth - gap, line - Scaled(4));
    place(kCancel, client.right - margin - cancelWidth, y, cancelWidth, line + Scaled(2));
    y += line + gap;
    place(kStatus, margin, y, width, label + Scaled(4));

    // The name column takes the room the others leave.
    HWND installations = GetDlgItem(window, kInstallations);
    const int fixed = Scaled(70) + Scaled(90) + Scaled(120) + Scaled(80);
    const int nameWidth = listWidth - fixed - GetSystemMetrics(SM_CXVSCROLL) - Scaled(4);
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 0, nameWidth);
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 1, Scaled(70));
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 2, Scaled(90));
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 3, Scaled(120));
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 4, Scaled(80));
    HWND maps = GetDlgItem(window, kMaps);
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 0, listWidth - Scaled(190) - GetSystemMetrics(SM_CXVSCROLL) - Scaled(4));
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 1, Scaled(130));
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 2, Scaled(60));
}

void MainWindow::FillUsers()
{
    HWND users = Control(mWindow, kUsers);
    SendMessageW(users, CB_RESETCONTENT, 0, 0);
    for (const UserRow& user : mModel.Users()) {
        const std::wstring text = WideFromUtf8(user.name + (user.isDefault ? "  (Steam's choice)" : ""));
        SendMessageW(users, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(users, CB_SETCURSEL, mModel.ChosenUser(), 0);
}

void MainWindow::FillInstallations()
{
    std::vector<std::vector<std::string>> rows;
    for (const InstallationRow& installation : mModel.Installations())
        rows.push_back({installation.name, installation.game, installation.kind, installation.date, installation.state});
    FillRows(Control(mWindow, kInstallations), rows, mModel.ChosenInstallation());
    const InstallationRow* chosen = mModel.Installation();
    SetText(mWindow, kMapsLabel, chosen ? "&Maps of " + chosen->name + ":" : "&Maps:");
    FillMaps();
}

void MainWindow::FillMaps()
{
    std::vector<std::vector<std::string>> rows;
    for (const MapRow& map : mModel.Maps())
        rows.push_back({map.name, map.played, std::to_string(map.rating)});
    FillRows(Control(mWindow, kMaps), rows, -1);
    EnableActions();
}

std::string MainWindow::ChosenMap() const
{
    const int row = ChosenRow(Control(mWindow, kMaps));
    return row < 0 || row >= static_cast<int>(mModel.Maps().size()) ? "" : mModel.Maps()[row].name;
}

void MainWindow::ChooseMapNamed(const std::string& name)
{
    const std::vector<MapRow>& maps = mModel.Maps();
    for (size_t row = 0; row < maps.size(); ++row)
        if (maps[row].name == name)
            ChooseRow(Control(mWindow, kMaps), static_cast<int>(row));
}

void MainWindow::EnableActions()
{
    const bool idle = !mWorker->Busy();
    const bool installation = idle && mModel.Installation();
    const bool map = installation && !ChosenMap().empty();
    for (int id : {kUsers, kInstall, kBackup, kRestore, kAddress, kInstallAddress})
        EnableWindow(Control(mWindow, id), idle);
    for (int id : {kPlay, kVerify, kUninstall})
        EnableWindow(Control(mWindow, id), installation);
    for (int id : {kRating, kRatingSpin, kRate})
        EnableWindow(Control(mWindow, id), map);
    EnableWindow(Control(mWindow, kCancel), !idle);
}

void MainWindow::ShowIdle(const std::string& status, const std::string& error)
{
    mStatus = status;
    mError = error;
    SetText(mWindow, kStatus, FirstLine(error.empty() ? status : error));
    SetText(mWindow, kPhase, "");
    SendMessageW(Control(mWindow, kProgress), PBM_SETPOS, 0, 0);
    WriteReport();
}

void MainWindow::Tell(const std::string& text, bool failure)
{
    MessageBoxW(static_cast<HWND>(mWindow), WideFromUtf8(text).c_str(), kTitle,
                MB_OK | (failure ? MB_ICONWARNING : MB_ICONINFORMATION));
}

void MainWindow::WriteReport() const
{
    if (mReportFile.empty())
        return;
    // Written whole beside, then moved over, so that a reader never sees half a report.
    const std::wstring part = mReportFile + L".part";
    FILE* file = _wfopen(part.c_str(), L"wb");
    if (!file)
        return;
    const std::string report = mModel.Report(mStatus, mError);
    const bool written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    if (std::fclose(file) == 0 && written)
        MoveFileExW(part.c_str(), mReportFile.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void MainWindow::Command(int id, int notification)
{
    switch (id) {
    case kUsers:
        if (notification == CBN_SELCHANGE) {
            const std::string failure =
                mModel.ChooseUser(static_cast<int>(SendMessageW(Control(mWindow, kUsers), CB_GETCURSEL, 0, 0)));
            FillInstallations();
            ShowIdle("", failure);
        }
        break;
    case kInstall: Install(); break;
    case kPlay: Play(); break;
    case kVerify: Verify(); break;
    case kUninstall: Uninstall(); break;
    case kBackup: Backup(); break;
    case kRestore: Restore(); break;
    case kRate: Rate(); break;
    case kInstallAddress: InstallFromField(); break;
    case kCancel:
        if (mWorker->Busy()) {
            mWorker->Cancel();
            SetText(mWindow, kPhase, "Cancelling\u2026");
        }
        break;
    case IDOK: // Enter: the field's own action
        if (GetFocus() == Control(mWindow, kAddress))
            InstallFromField();
        else if (GetFocus() == Control(mWindow, kRating))
            Rate();
        else if (GetFocus() == Control(mWindow, kMaps) || GetFocus() == Control(mWindow, kInstallations))
            Play();
        break;
    case kReload:
        if (!mWorker->Busy())
            Reloaded(TaskResult{});
        break;
    case IDCANCEL: // Escape stops a running task
        if (mWorker->Busy())
            Command(kCancel, BN_CLICKED);
        break;
    default:
        break;
    }
}

void MainWindow::Notified(void* header)
{
    const auto* notice = static_cast<const NMHDR*>(header);
    if (notice->code == LVN_ITEMCHANGED) {
        const auto* change = static_cast<const NMLISTVIEW*>(header);
        if (!(change->uChanged & LVIF_STATE) || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            return;
        if (notice->idFrom == kInstallations && !mWorker->Busy()) {
            const int row = ChosenRow(Control(mWindow, kInstallations));
            if (row != mModel.ChosenInstallation()) {
                const std::string failure = mModel.ChooseInstallation(row);
                const InstallationRow* chosen = mModel.Installation();
                SetText(mWindow, kMapsLabel, chosen ? "&Maps of " + chosen->name + ":" : "&Maps:");
                FillMaps();
                if (!failure.empty())
                    ShowIdle(mStatus, failure);
            }
        } else if (notice->idFrom == kMaps) {
            const int row = ChosenRow(Control(mWindow, kMaps));
            if (row >= 0 && row < static_cast<int>(mModel.Maps().size()))
                SendMessageW(Control(mWindow, kRatingSpin), UDM_SETPOS32, 0, mModel.Maps()[row].rating);
            EnableActions();
        }
    } else if (notice->code == NM_DBLCLK && notice->idFrom == kMaps && !ChosenMap().empty()) {
        Play();
    }
}
