/*
 * Creates the main window and its controls, passes its messages on, and copies the rows of the
 * model and the install queue into the lists. WindowProcedure ties the window to its MainWindow
 * object on WM_NCCREATE and then offers each message to Handle, which calls the method for it or
 * leaves the message to Windows. The lists hold only text: a row's index is the index in the model
 * or the queue, so a change there needs the matching Fill method. Which controls are usable is
 * worked out anew by EnableActions from the worker, the model and the selections. Register must
 * come before Create.
 */
#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "PlayerWords.h"
#include "StatusWords.h"
#include "TextCodes.h"
#include "WindowParts.h"

namespace {

// CreateControls gives both numbers to the worker, and Handle receives them. Numbers from WM_APP
// up are free for a program's own use, so they don't clash with those of Windows or its controls.
enum : UINT { kProgressMessage = WM_APP + 1, kDoneMessage = WM_APP + 2 };
// WM_COPYDATA from a second start: archives or addresses, UTF-8, one a line.
const ULONG_PTR kHandOverData = 0x434f5247;

HWND Control(void* window, int id)
{
    return GetDlgItem(static_cast<HWND>(window), id);
}

// Columns are numbered from 0 in the order of the names, and the cells given to AddRow must come
// in the same order. The const_cast is there because LVCOLUMNW also serves for reading text back;
// inserting only reads it.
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

// The first cell inserts the row and the others fill its further columns, so the order matters: a
// sub-item can't be set on a row that doesn't exist yet. With no cells, no row is added.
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

// Sets the focus mark as well as the selection, so that the arrow keys go on from this row, and
// scrolls it into view.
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
    // Turning redraw on again doesn't paint what changed meanwhile, hence the InvalidateRect after
    // it.
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Each heading's format is read before it is written, so that flags such as its alignment stay.
// Both arrows are cleared on every column first; otherwise the column sorted before would keep its
// arrow.
void SetSortArrow(HWND list, SortOrder order)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < columns; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == order.column)
            item.fmt |= order.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
    }
}

// WM_NCCREATE carries the pointer that Create passed as the last argument of CreateWindowExW.
// Attach runs before the message goes on, so mWindow is already set when WM_CREATE arrives, while
// CreateWindowExW has not yet returned. Messages that come earlier, such as the first
// WM_GETMINMAXINFO, find no owner and get the default treatment.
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
const DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

// Empty lines are dropped, and a last line without its line break still counts. For "a\n\nb" the
// ends found are 1, 2 and 4, which gives "a" and "b". Where find returns npos, min turns it into
// the text's size, so end + 1 can't overflow.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        if (end > begin)
            lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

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
    // A system colour given in place of a brush must be one higher than its number, since 0 means
    // no background brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type) != 0;
}

void* MainWindow::Running()
{
    return FindWindowW(kClassName, nullptr);
}

// The text must stay alive until the send returns, which is why the message is sent and not
// posted. Two archives a.7z and b.7z travel as "a.7z\nb.7z\n", 10 bytes without a closing zero. A
// window that hangs or takes more than ten seconds gives false, and so does one that doesn't know
// the data.
bool MainWindow::HandOver(void* running, const std::vector<std::string>& installs)
{
    HWND window = static_cast<HWND>(running);
    std::string text;
    for (const std::string& install : installs)
        text += install + "\n";
    COPYDATASTRUCT data{};
    data.dwData = kHandOverData;
    data.cbData = static_cast<DWORD>(text.size());
    data.lpData = text.data();
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // This start is the one the player just made, so it may let the running one come forward.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000, &answer))
        return false;
    // SetForegroundWindow alone would leave a minimized window minimized.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return answer != 0;
}

// The order counts. CreateWindowExW runs CreateControls before it returns, and EnableActions there
// already reads mQueue. The settings must be read before PlaceFirst uses them. The window is
// created without a size and hidden, and PlaceFirst gives it both its place and its show state.
bool MainWindow::Create(void* instance, int show, Startup startup)
{
    for (const std::string& install : startup.installs)
        mQueue.Add(install);
    mReportFile = std::move(startup.reportFile);
    mSettings = WindowSettings::FromText(ReadSettingsFile());
    HWND window = CreateWindowExW(kExStyle, kClassName, kTitle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                  nullptr, static_cast<HINSTANCE>(instance), this);
    if (!window)
        return false;
    PlaceFirst(show);
    UpdateWindow(window);
    mModel.SetSortOrders(mSettings.installations, mSettings.maps);
    std::string failure = mModel.Reload();
    // The remembered user is looked up by name, as its row may differ from last time. If the name
    // is gone, the model's own choice stays; after a failure no further choice is tried, so the
    // first error is the one shown.
    for (size_t row = 0; row < mModel.Users().size(); ++row)
        if (mModel.Users()[row].name == mSettings.user && failure.empty())
            failure = mModel.ChooseUser(static_cast<int>(row));
    ShowIdle("", failure);
    FillUsers();
    FillInstallations();
    ShowSortArrows();
    SetFocus(Control(mWindow, kInstallations));
    // Comes last, because ShowIdle above empties the phase text and sets the bar to 0.
    StartNextInstall();
    return true;
}

// Turns a measure for 96 DPI into one for the window's monitor: 660 becomes 825 at 120 DPI. It
// depends on mDpi, which CreateControls sets before anything is laid out.
int MainWindow::Scaled(int pixels) const
{
    return MulDiv(pixels, mDpi, 96);
}

// With true, WindowProcedure returns result to Windows; with false, result is ignored and
// DefWindowProcW takes the message.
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
    case WM_GETMINMAXINFO:
        Limit(reinterpret_cast<void*>(lParam));
        return true;
    case WM_DPICHANGED: {
        // The new DPI is stored before the rest, since the font, the layout and the least size all
        // use it. UpdateFont lays the controls out itself, because no WM_SIZE follows if the
        // suggested rectangle has the same size.
        mDpi = HIWORD(wParam);
        UpdateFont();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(static_cast<HWND>(mWindow), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    case WM_CTLCOLORSTATIC: {
        // The notes lie on the lists: the lists' colours, the text greyed as a hint.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control != Control(mWindow, kInstallationsNote) && control != Control(mWindow, kMapsNote))
            return false;
        HDC paint = reinterpret_cast<HDC>(wParam);
        SetTextColor(paint, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(paint, GetSysColor(COLOR_WINDOW));
        // Windows owns this brush, so it is not deleted.
        result = reinterpret_cast<intptr_t>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    case WM_COMMAND:
        // A button and a menu item with the same id, such as kInstall, end in the same command: a
        // button's click has the notification code 0, and so has a choice from the menu.
        Command(LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_NOTIFY:
        Notified(reinterpret_cast<void*>(lParam));
        return true;
    case WM_CONTEXTMENU:
        // The position is signed, as a monitor to the left of the primary one has negative
        // coordinates: the word 65526 must become -10. The menu key sends -1, -1.
        ContextMenu(reinterpret_cast<void*>(wParam), static_cast<short>(LOWORD(lParam)),
                    static_cast<short>(HIWORD(lParam)));
        return true;
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Other programs can send WM_COPYDATA too, so only data with this mark is read. The bytes
        // are copied by their count, since they have no closing zero and are valid only during
        // this message.
        if (data->dwData != kHandOverData)
            return false;
        for (const std::string& install : Lines(std::string(static_cast<const char*>(data->lpData), data->cbData)))
            Enqueue(install);
        // HandOver in the second start reads this as its answer.
        result = 1;
        return true;
    }
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files. DragFinish frees the drop's memory
        // and so must follow the last query.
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
        // As the message counts as handled, Windows doesn't destroy the window by itself; that is
        // left to Closing.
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

// Runs within WM_CREATE. The controls start at size 0 and get their places from LayOut, through
// UpdateFont at the end. The worker and the menu must exist before EnableActions, which uses both.
void MainWindow::CreateControls()
{
    HWND window = static_cast<HWND>(mWindow);
    HDC screen = GetDC(window);
    mDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(window, screen);
    // Created in the order of the keyboard's way through the window: each label before its control.
    auto make = [window](DWORD exStyle, const wchar_t* type, const wchar_t* text, DWORD style, int id) {
        return CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    // LVS_SHOWSELALWAYS keeps the chosen row marked while the focus is on a button that acts on
    // it.
    const DWORD list = WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    make(0, L"STATIC", L"Steam &user:", SS_LEFT, kUserLabel);
    make(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kUsers);
    make(0, L"STATIC", L"&Search:", SS_RIGHT, kSearchLabel);
    HWND search = make(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kSearch);
    SendMessageW(search, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"installations and maps"));
    make(0, L"STATIC", L"&Installations:", SS_LEFT, kInstallationsLabel);
    HWND installations = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", list, kInstallations);
    make(0, L"BUTTON", L"I&nstall\u2026", button, kInstall);
    make(0, L"BUTTON", L"&Play", button, kPlay);
    make(0, L"BUTTON", L"&Verify", button, kVerify);
    make(0, L"BUTTON", L"Unins&tall\u2026", button, kUninstall);
    make(0, L"BUTTON", L"Open &folder", button, kOpenFolder);
    make(0, L"STATIC", L"&Maps:", SS_LEFT | SS_ENDELLIPSIS, kMapsLabel);
    HWND maps = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", list, kMaps);
    make(0, L"STATIC", L"Ratin&g:", SS_LEFT, kRatingLabel);
    HWND rating = make(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kRating);
    // Entries start at 0 stars, so an entry's index is its number of stars.
    for (int stars = 0; stars <= kMostStars; ++stars)
        SendMessageW(rating, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(StarsText(stars)).c_str()));
    make(0, L"BUTTON", L"&Rate", button, kRate);
    make(0, L"STATIC", L"Install &queue:", SS_LEFT, kQueueLabel);
    // The queue's headings can't be clicked, as its rows stand in the queue's own order.
    HWND queue = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", list | LVS_NOSORTHEADER, kQueue);
    make(0, L"BUTTON", L"Rem&ove from queue", button, kDropQueued);
    make(0, L"STATIC", L"Install from &address:", SS_LEFT, kAddressLabel);
    HWND address = make(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kAddress);
    SendMessageW(address, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"https://\u2026/hl1-some-maps.7z"));
    make(0, L"BUTTON", L"&Download and install", button, kInstallAddress);
    // The phase, the bar and the status share one row. SS_NOPREFIX shows an ampersand in a name as
    // it is, where it would otherwise underline the next letter.
    make(0, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, kPhase);
    make(0, PROGRESS_CLASSW, L"", 0, kProgress);
    make(0, L"BUTTON", L"&Cancel", button, kCancel);
    make(WS_EX_STATICEDGE, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, kStatus);
    // The notes lie on top of their lists, which leave them unpainted (WS_CLIPSIBLINGS).
    for (int id : {kInstallationsNote, kMapsNote}) {
        HWND note = make(0, L"STATIC", L"", SS_CENTER | SS_NOPREFIX, id);
        SetWindowPos(note, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (HWND view : {installations, maps, queue})
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    AddColumns(installations, {L"Name", L"Game", L"Kind", L"Installed", L"State", L"Size"});
    AddColumns(maps, {L"Map", L"Last played", L"Rating"});
    AddColumns(queue, {L"Archive", L"State"});
    // The rarer actions live in the menu, so that the window fits a small screen at a large scaling.
    HMENU library = CreatePopupMenu();
    // The key named after the tab is only text at the right edge of the item; the menu doesn't
    // make the key work.
    AppendMenuW(library, MF_STRING, kInstall, L"&Install\u2026\tCtrl+O");
    AppendMenuW(library, MF_STRING, kBackup, L"&Back up the records\u2026");
    AppendMenuW(library, MF_STRING, kRestore, L"&Restore the records\u2026");
    AppendMenuW(library, MF_STRING, kReload, L"Read every list &again\tF5");
    AppendMenuW(library, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(library, MF_STRING, kClose, L"&Close");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(library), L"&Library");
    // From here on the bar and its submenu belong to the window and are destroyed with it.
    SetMenu(window, bar);
    mWorker = std::make_unique<Worker>(mWindow, kProgressMessage, kDoneMessage);
    UpdateFont();
    EnableActions();
}

void MainWindow::FillUsers()
{
    HWND users = Control(mWindow, kUsers);
    SendMessageW(users, CB_RESETCONTENT, 0, 0);
    for (const UserRow& user : mModel.Users()) {
        const std::wstring text = WideFromUtf8(user.name + (user.isDefault ? "  (Steam's choice)" : ""));
        SendMessageW(users, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Setting the selection this way sends no CBN_SELCHANGE, so filling the box doesn't look like
    // a choice by the player.
    SendMessageW(users, CB_SETCURSEL, mModel.ChosenUser(), 0);
}

// The maps belong to the chosen installation, so their label and list are filled again as well.
// The cells follow the order of the columns in CreateControls.
void MainWindow::FillInstallations()
{
    std::vector<std::vector<std::string>> rows;
    for (const InstallationRow& installation : mModel.Installations())
        rows.push_back({installation.name, installation.title, installation.kind, installation.date,
                        installation.state, SizeWords(installation.size)});
    FillRows(Control(mWindow, kInstallations), rows, mModel.ChosenInstallation());
    const InstallationRow* chosen = mModel.Installation();
    SetText(mWindow, kMapsLabel, chosen ? "&Maps of " + chosen->name + ":" : "&Maps:");
    FillMaps();
}

// No map is selected afterwards. The rating box is therefore emptied, and EnableActions disables
// it together with its button.
void MainWindow::FillMaps()
{
    std::vector<std::vector<std::string>> rows;
    for (const MapRow& map : mModel.Maps())
        rows.push_back({map.name, map.played, StarsText(map.Stars())});
    FillRows(Control(mWindow, kMaps), rows, -1);
    SendMessageW(Control(mWindow, kRating), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ShowNotes();
    EnableActions();
}

void MainWindow::FillQueue()
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<QueueItem>& items = mQueue.Items();
    for (size_t row = 0; row < items.size(); ++row)
        rows.push_back({InstallQueue::NameOf(items[row]), FirstLine(mQueue.StateWords(static_cast<int>(row)))});
    HWND queue = Control(mWindow, kQueue);
    const int chosen = static_cast<int>(SendMessageW(queue, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // The selection was read before the rows are deleted and is kept by position. With row 3
    // chosen and three rows left, row 2 is chosen; with no selection or an empty queue the result
    // is -1, for none.
    FillRows(queue, rows, std::min(chosen, static_cast<int>(rows.size()) - 1));
    // The running install in view, with as many of those waiting after it as fit.
    const QueueItem* running = mQueue.Running();
    if (running) {
        // Scrolling to the last row first and then back to the running one stops with the running
        // install at the top of the view, if the rows don't all fit. The row is the distance from
        // the first item, so running must point into the same vector.
        SendMessageW(queue, LVM_ENSUREVISIBLE, rows.size() - 1, FALSE);
        SendMessageW(queue, LVM_ENSUREVISIBLE, static_cast<WPARAM>(running - items.data()), FALSE);
    }
    EnableActions();
}

// An empty note is hidden, since it would otherwise cover part of its list. SW_SHOWNA shows it
// without activating it.
void MainWindow::ShowNotes()
{
    for (const auto& [id, note] : {std::pair<int, std::string>{kInstallationsNote, mModel.InstallationsNote()},
                                   std::pair<int, std::string>{kMapsNote, mModel.MapsNote()}}) {
        SetText(mWindow, id, note);
        ShowWindow(Control(mWindow, id), note.empty() ? SW_HIDE : SW_SHOWNA);
    }
}

void MainWindow::ShowSortArrows()
{
    SetSortArrow(Control(mWindow, kInstallations), mModel.InstallationOrder());
    SetSortArrow(Control(mWindow, kMaps), mModel.MapOrder());
}

std::string MainWindow::ChosenMap() const
{
    const int row =
        static_cast<int>(SendMessageW(Control(mWindow, kMaps), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // The bounds check covers a list that still shows more rows than the model now has.
    return row < 0 || row >= static_cast<int>(mModel.Maps().size()) ? "" : mModel.Maps()[row].name;
}

// Finds the map by name because sorting or reading again can change its row. An unknown name
// leaves the selection as it is.
void MainWindow::ChooseMapNamed(const std::string& name)
{
    const std::vector<MapRow>& maps = mModel.Maps();
    for (size_t row = 0; row < maps.size(); ++row)
        if (maps[row].name == name)
            ChooseRow(Control(mWindow, kMaps), static_cast<int>(row));
}

void MainWindow::EnableActions()
{
    // While a task runs the library is busy: only what queues more installs, or stops the task, stays.
    const bool idle = !mWorker->Busy();
    // Each condition includes the one before: an action on a map needs a chosen map, a chosen
    // installation and an idle worker.
    const bool installation = idle && mModel.Installation();
    const bool map = installation && !ChosenMap().empty();
    for (int id : {kUsers, kSearch})
        EnableWindow(Control(mWindow, id), idle);
    HMENU menu = GetMenu(static_cast<HWND>(mWindow));
    for (int id : {kBackup, kRestore, kReload})
        EnableMenuItem(menu, id, MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
    for (int id : {kPhase, kProgress})
        ShowWindow(Control(mWindow, id), idle ? SW_HIDE : SW_SHOWNA);
    ShowWindow(Control(mWindow, kStatus), idle ? SW_SHOWNA : SW_HIDE);
    for (int id : {kPlay, kVerify, kUninstall, kOpenFolder})
        EnableWindow(Control(mWindow, id), installation);
    for (int id : {kRating, kRate})
        EnableWindow(Control(mWindow, id), map);
    const int queued =
        static_cast<int>(SendMessageW(Control(mWindow, kQueue), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // Waiting and ended entries can be removed even while a task runs; the running one can't.
    const bool droppable = queued >= 0 && queued < static_cast<int>(mQueue.Items().size()) &&
                           mQueue.Items()[queued].state != QueueItem::kRunning;
    EnableWindow(Control(mWindow, kDropQueued), droppable);
    EnableWindow(Control(mWindow, kCancel), mWorker->Stoppable());
    KeepFocus();
}

void MainWindow::KeepFocus()
{
    // A control that was just disabled drops the focus, and with it the keyboard: give it to the list.
    HWND focus = GetFocus();
    HWND window = static_cast<HWND>(mWindow);
    // While another window of the program is active, such as a dialog, SetFocus would take the
    // activation away from it.
    if (GetActiveWindow() != window)
        return;
    if (!focus || focus == window || !IsWindowEnabled(focus))
        SetFocus(Control(mWindow, kInstallations));
}

// An error takes the status's place on the screen. Both are kept whole for the report, which is
// written last so that it has the new texts; the window shows only the first line.
void MainWindow::ShowIdle(const std::string& status, const std::string& error)
{
    mStatus = status;
    mError = error;
    SetText(mWindow, kStatus, FirstLine(error.empty() ? status : error));
    SetText(mWindow, kPhase, "");
    SendMessageW(Control(mWindow, kProgress), PBM_SETPOS, 0, 0);
    WriteReport();
}

// Does nothing without a report file. Otherwise the model's report comes first, then one line for
// each queue entry with its name and the first line of its state.
void MainWindow::WriteReport() const
{
    if (mReportFile.empty())
        return;
    std::string report = mModel.Report(mStatus, mError);
    const std::vector<QueueItem>& items = mQueue.Items();
    for (size_t row = 0; row < items.size(); ++row)
        report += "queue: " + InstallQueue::NameOf(items[row]) + " | " +
                  FirstLine(mQueue.StateWords(static_cast<int>(row))) + "\n";
    WriteFileWhole(mReportFile, report);
}
