// What the main window does with commands, notices and keys: the buttons,
// the lists' clicks and keys, the context menus and the labels' letters.
#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "PlayerWords.h"
#include "TextCodes.h"
#include "WindowParts.h"

namespace {

HWND Control(void* window, int id)
{
    return GetDlgItem(static_cast<HWND>(window), id);
}

// Windows compares class names without regard to case, so this does too. If the name cannot be
// read, type stays empty and matches none of the names asked for.
bool IsClass(HWND control, const wchar_t* name)
{
    wchar_t type[32] = L"";
    GetClassNameW(control, type, 32);
    return lstrcmpiW(type, name) == 0;
}

// The letter after the single & of a control's text; 0 for none.
wchar_t MnemonicOf(HWND control)
{
    wchar_t text[128] = L"";
    GetWindowTextW(control, text, 128);
    for (const wchar_t* c = text; *c; ++c) {
        if (*c != L'&')
            continue;
        // A doubled && is a shown ampersand and is stepped over whole: "R&&D &Go" gives 'g', not
        // 'd'. The letter is lowered because Mnemonic compares in lower case.
        if (c[1] != L'&')
            return static_cast<wchar_t>(std::towlower(c[1]));
        ++c;
    }
    return 0;
}

// The first row that a menu or key opened by keyboard points at: the chosen one, else the top.
POINT KeyboardMenuPoint(HWND list)
{
    int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // LVM_GETITEMRECT reads from the left field which part of the row is wanted, and then
    // overwrites the whole rectangle with the answer.
    RECT place{LVIR_BOUNDS, 0, 0, 0};
    // Without a selected row, or when its place cannot be had, the list's whole client area stands
    // in and the menu opens at its lower edge.
    if (row < 0 || !SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place)))
        GetClientRect(list, &place);
    // Just under the row and a little in from its left: a row from 0,40 down to 60 gives 16,60,
    // which is then turned into the screen coordinates that TrackPopupMenu takes.
    POINT point{place.left + 16, place.bottom};
    ClientToScreen(list, &point);
    return point;
}

// Numbering starts at 1 because TrackPopupMenu returns 0 when nothing is chosen. kMenuRate is 5
// and kMenuDrop 15, which leaves 5 to 14 for the ratings: kMostStars must not go above 9.
enum MenuItem { kMenuPlay = 1, kMenuVerify, kMenuOpenFolder, kMenuUninstall, kMenuRate, kMenuDrop = kMenuRate + 10 };

} // namespace

// The notification matters only for the user list and the search field; the other cases act on the
// id alone, so keys and menus can send the same ids as the buttons.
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
    case kSearch:
        // ShowIdle would overwrite the phase of a running task, so typing filters only while
        // nothing runs. Passing mStatus keeps the present status text.
        if (notification == EN_CHANGE && !mWorker->Busy()) {
            const std::string failure = mModel.Filter(TextOf(mWindow, kSearch));
            FillInstallations();
            ShowIdle(mStatus, failure);
        }
        break;
    case kInstall: Install(); break;
    case kPlay: Play(); break;
    case kVerify: Verify(); break;
    case kUninstall: Uninstall(); break;
    case kOpenFolder: OpenFolder(); break;
    case kBackup: Backup(); break;
    case kRestore: Restore(); break;
    case kRate: Rate(); break;
    case kDropQueued: DropQueued(); break;
    case kInstallAddress: InstallFromField(); break;
    case kCancel:
        // Asked again here because Escape arrives through IDCANCEL whether or not the Cancel
        // button is enabled.
        if (mWorker->Stoppable()) {
            mWorker->Cancel();
            SetText(mWindow, kPhase, mRunningWhat + ": cancelling\u2026");
            EnableActions();
        }
        break;
    // The control with the focus decides what Enter does; with the focus anywhere else it does
    // nothing.
    case IDOK: { // Enter: the field's own action
        HWND focus = GetFocus();
        if (focus == Control(mWindow, kAddress))
            InstallFromField();
        else if (focus == Control(mWindow, kRating))
            Rate();
        else if (focus == Control(mWindow, kSearch))
            SetFocus(Control(mWindow, kInstallations));
        else if (focus == Control(mWindow, kMaps) || focus == Control(mWindow, kInstallations))
            Play();
        else if (focus == Control(mWindow, kQueue))
            ShowQueuedResult();
        break;
    }
    case kReload:
        if (!mWorker->Busy())
            Reloaded(TaskResult{});
        break;
    case kClose:
        // Posted as WM_CLOSE so that this command closes the window the same way as its title bar
        // does, after the present message is done.
        PostMessageW(static_cast<HWND>(mWindow), WM_CLOSE, 0, 0);
        break;
    case kFindField:
        SetFocus(Control(mWindow, kSearch));
        // From 0 to -1 selects the whole text, so that typing replaces the old search.
        SendMessageW(Control(mWindow, kSearch), EM_SETSEL, 0, -1);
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
    switch (notice->code) {
    case LVN_ITEMCHANGED: {
        const auto* change = static_cast<const NMLISTVIEW*>(header);
        // Lets through only changes of the selection itself: the XOR is zero for that bit when a
        // row merely gains or loses the focus.
        if (!(change->uChanged & LVIF_STATE) || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            return;
        if (notice->idFrom == kInstallations && !mWorker->Busy()) {
            // Moving from one row to another sends a notice for the row left and one for the row
            // entered. So the list is asked for its present row, and nothing is loaded when the
            // model already has that one.
            const int row = static_cast<int>(
                SendMessageW(notice->hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            if (row != mModel.ChosenInstallation()) {
                const std::string failure = mModel.ChooseInstallation(row);
                const InstallationRow* chosen = mModel.Installation();
                SetText(mWindow, kMapsLabel, chosen ? "&Maps of " + chosen->name + ":" : "&Maps:");
                FillMaps();
                if (failure.empty())
                    WriteReport();
                else
                    ShowIdle(mStatus, failure);
            }
        } else if (notice->idFrom == kMaps) {
            const int row = static_cast<int>(
                SendMessageW(notice->hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            // With no valid row the combo box gets -1, which clears it; otherwise its index is the
            // number of stars, so three stars select entry 3.
            const bool listed = row >= 0 && row < static_cast<int>(mModel.Maps().size());
            SendMessageW(Control(mWindow, kRating), CB_SETCURSEL,
                         listed ? static_cast<WPARAM>(mModel.Maps()[row].Stars()) : static_cast<WPARAM>(-1), 0);
            EnableActions();
        } else if (notice->idFrom == kQueue) {
            EnableActions();
        }
        return;
    }
    case LVN_COLUMNCLICK: {
        const int column = static_cast<const NMLISTVIEW*>(header)->iSubItem;
        if (mWorker->Busy())
            return;
        if (notice->idFrom == kInstallations)
            mModel.SortInstallationsBy(column);
        else if (notice->idFrom == kMaps)
            mModel.SortMapsBy(column);
        else
            return;
        const std::string map = ChosenMap();
        FillInstallations();
        ChooseMapNamed(map);
        ShowSortArrows();
        WriteReport();
        return;
    }
    case LVN_KEYDOWN:
        ListKey(static_cast<int>(notice->idFrom), static_cast<const NMLVKEYDOWN*>(header)->wVKey);
        return;
    case NM_CLICK:
        if (notice->idFrom == kMaps)
            ClickedStars(notice->hwndFrom, static_cast<const NMITEMACTIVATE*>(header)->ptAction.x,
                         static_cast<const NMITEMACTIVATE*>(header)->ptAction.y);
        return;
    case NM_DBLCLK:
        if (notice->idFrom == kMaps || notice->idFrom == kInstallations)
            Play();
        else if (notice->idFrom == kQueue)
            ShowQueuedResult();
        return;
    default:
        return;
    }
}

// Finds the cell under the click, measures the stars in the list's own font, and turns the
// distance from the cell's left edge into a rating for RateChosenMap.
void MainWindow::ClickedStars(void* control, int x, int y)
{
    // A click on a map's stars rates it with as many as lie left of the click, the one clicked on too.
    HWND list = static_cast<HWND>(control);
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    if (SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.iSubItem != kByRating)
        return;
    // On input, left says which part of the cell is wanted and top which column; the message then
    // replaces both with the cell's rectangle.
    RECT cell{LVIR_LABEL, kByRating, 0, 0};
    if (!SendMessageW(list, LVM_GETSUBITEMRECT, hit.iItem, reinterpret_cast<LPARAM>(&cell)))
        return;
    HDC paint = GetDC(list);
    // A fresh device context has the system's default font, so the list's font goes in for the
    // measuring, and the old one is put back before the context is released.
    HGDIOBJ old = SelectObject(paint, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    const std::wstring stars = WideFromUtf8(StarsText(kMostStars));
    SIZE extent{};
    GetTextExtentPoint32W(paint, stars.c_str(), static_cast<int>(stars.size()), &extent);
    SelectObject(paint, old);
    ReleaseDC(list, paint);
    // The list draws a cell's text a few pixels in from its left edge.
    const int starWidth = std::max(1, static_cast<int>(extent.cx) / kMostStars);
    const int into = hit.pt.x - cell.left - GetSystemMetrics(SM_CXEDGE) * 3;
    if (into < 0 || into >= starWidth * kMostStars)
        return;
    // With stars 12 pixels wide, 0 to 11 gives 1 and 30 gives 30 / 12 + 1 = 3. A click cannot give
    // 0 stars; the 0 key and the menu can.
    RateChosenMap(into / starWidth + 1);
}

// The key codes of the upper digit row equal the characters '0' to '9', while the number pad has
// codes of its own, hence two ranges. Digits above kMostStars do nothing.
void MainWindow::ListKey(int list, unsigned key)
{
    if (list == kInstallations && key == VK_DELETE)
        Uninstall();
    else if (list == kQueue && key == VK_DELETE)
        DropQueued();
    else if (list == kMaps && key >= '0' && key <= '0' + kMostStars)
        RateChosenMap(static_cast<int>(key - '0'));
    else if (list == kMaps && key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + kMostStars)
        RateChosenMap(static_cast<int>(key - VK_NUMPAD0));
}

void MainWindow::ContextMenu(void* control, int x, int y)
{
    HWND list = static_cast<HWND>(control);
    const int id = GetDlgCtrlID(list);
    if (id != kInstallations && id != kMaps && id != kQueue)
        return;
    POINT point{x, y};
    // Windows sends -1, -1 when the menu is opened by keyboard, as there is no mouse position
    // then.
    if (x == -1 && y == -1) {
        point = KeyboardMenuPoint(list);
    } else {
        // A right click chooses the row it is on, as Explorer's lists do.
        LVHITTESTINFO hit{};
        hit.pt = point;
        ScreenToClient(list, &hit.pt);
        const int row = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // A right click below the last row leaves the selection alone, and the menu is then for
        // the row chosen before.
        if (row >= 0) {
            LVITEMW item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            // The list sends LVN_ITEMCHANGED before this call returns, so outside a running task
            // Notified has already moved the model to the new row when the menu's items are
            // enabled below.
            SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
        }
    }
    HMENU menu = CreatePopupMenu();
    auto add = [menu](UINT item, const wchar_t* text, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), item, text);
    };
    const bool installation = !mWorker->Busy() && mModel.Installation();
    if (id == kQueue) {
        // Takes over the state of the button, so that menu and button cannot disagree.
        add(kMenuDrop, L"Rem&ove from queue", IsWindowEnabled(Control(mWindow, kDropQueued)) != FALSE);
    } else if (id == kInstallations) {
        add(kMenuPlay, L"&Play\tEnter", installation);
        add(kMenuVerify, L"&Verify", installation);
        add(kMenuOpenFolder, L"Open &folder", installation);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        add(kMenuUninstall, L"Unins&tall\u2026\tDel", installation);
    } else {
        const bool map = installation && !ChosenMap().empty();
        add(kMenuPlay, L"&Play\tEnter", map);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // The rating is carried in the item's number: 3 stars become 5 + 3 = 8, and the last
        // branch below subtracts kMenuRate again.
        for (int stars = 0; stars <= kMostStars; ++stars)
            add(kMenuRate + stars, (WideFromUtf8(StarsText(stars)) + L"\t" + std::to_wstring(stars)).c_str(), map);
    }
    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND, so these small
    // numbers do not clash with the control ids in Command.
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0,
                                       static_cast<HWND>(mWindow), nullptr);
    DestroyMenu(menu);
    // The focus returns to the list before the action runs, because Reloaded notes the focused
    // control and restores it after refilling the lists.
    SetFocus(list);
    if (chosen == kMenuPlay)
        Play();
    else if (chosen == kMenuVerify)
        Verify();
    else if (chosen == kMenuOpenFolder)
        OpenFolder();
    else if (chosen == kMenuUninstall)
        Uninstall();
    else if (chosen == kMenuDrop)
        DropQueued();
    else if (chosen >= kMenuRate && chosen <= kMenuRate + kMostStars)
        RateChosenMap(static_cast<int>(chosen - kMenuRate));
}

// The first visible child with the letter takes it. True is returned even when that child is
// disabled, so the key counts as used; false leaves it to the normal handling.
bool MainWindow::Mnemonic(wchar_t letter)
{
    HWND window = static_cast<HWND>(mWindow);
    letter = static_cast<wchar_t>(std::towlower(letter));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || MnemonicOf(child) != letter)
            continue;
        if (IsClass(child, L"Static")) {
            // A label's letter goes to the control after it.
            HWND target = GetNextDlgTabItem(window, child, FALSE);
            if (target && IsWindowEnabled(target))
                SetFocus(target);
            return true;
        }
        if (IsClass(child, L"Button") && IsWindowEnabled(child)) {
            SetFocus(child);
            // BM_CLICK makes the button notify its parent as a mouse click would, so the action
            // runs through Command.
            SendMessageW(child, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// True means the message is used up and must not be handled further. It has to be called before
// the dialog manager sees the message.
bool MainWindow::PreTranslate(void* message)
{
    const MSG* key = static_cast<const MSG*>(message);
    HWND window = static_cast<HWND>(mWindow);
    // Messages for windows outside this one, such as an open dialog, pass untouched.
    if (key->hwnd != window && !IsChild(window, key->hwnd))
        return false;
    // WM_SYSCHAR is a letter typed with Alt held down, the way a label's or button's letter is
    // meant to be used.
    if (key->message == WM_SYSCHAR)
        return Mnemonic(static_cast<wchar_t>(key->wParam));
    // The dialog manager would take a plain letter typed on a focused button
    // for that button's or another's letter and press it.
    if (key->message == WM_CHAR && IsClass(key->hwnd, L"Button"))
        return true;
    return false;
}
