// Where the main window goes and how large it is: its first place, the
// place it remembers, its least size, and where each control lies in it.
#include "MainWindow.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "WindowParts.h"

namespace {

// The work area of the monitor that holds most of the rectangle.
RECT WorkAreaOf(const RECT& rectangle)
{
    // GetMonitorInfoW fails unless cbSize is set first. The nearest-monitor flag yields a monitor
    // even for a rectangle that lies on no screen.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&rectangle, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The rectangle moved and, where it must be, shrunk into the area.
RECT Fitted(RECT rectangle, const RECT& area)
{
    // The size is cut first, so that area.right - width can't fall left of area.left. In an area
    // from 0 to 1920, a rectangle 900 wide at 1800 keeps its width, moves to 1020 and ends at
    // 1920.
    const LONG width = std::min(rectangle.right - rectangle.left, area.right - area.left);
    const LONG height = std::min(rectangle.bottom - rectangle.top, area.bottom - area.top);
    rectangle.left = std::max(area.left, std::min(rectangle.left, area.right - width));
    rectangle.top = std::max(area.top, std::min(rectangle.top, area.bottom - height));
    rectangle.right = rectangle.left + width;
    rectangle.bottom = rectangle.top + height;
    return rectangle;
}

} // namespace

// Needs the window created and mSettings read. It fetches the whole placement, replaces the normal
// rectangle, the show command and the flags, and leaves the other fields as Windows gave them.
void MainWindow::PlaceFirst(int show)
{
    HWND window = static_cast<HWND>(mWindow);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    // This is a client size, so frame, caption and menu (the TRUE) are added. That pushes left and
    // top below zero; the shift back to 0, 0 makes right and bottom the full width and height.
    // With 8 pixels of frame at each side, -8 to 908 becomes 0 to 916 at 96 DPI.
    RECT wanted{0, 0, Scaled(900), Scaled(660)};
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    OffsetRect(&wanted, -wanted.left, -wanted.top);
    if (mSettings.placed) {
        // The remembered size already includes the frame, so it replaces the computed rectangle.
        // Fitted pulls it back if the screens have changed since.
        wanted = {mSettings.left, mSettings.top, mSettings.left + mSettings.width, mSettings.top + mSettings.height};
        placement.rcNormalPosition = Fitted(wanted, WorkAreaOf(wanted));
    } else {
        // The first start: as large as the controls like, but never larger than the screen, and in its middle.
        POINT origin{0, 0};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcWork;
        const LONG width = std::min(wanted.right, area.right - area.left);
        const LONG height = std::min(wanted.bottom, area.bottom - area.top);
        const LONG left = area.left + (area.right - area.left - width) / 2;
        const LONG top = area.top + (area.bottom - area.top - height) / 2;
        placement.rcNormalPosition = {left, top, left + width, top + height};
    }
    // The remembered maximized state counts only when the start asked for a normal window; a
    // shortcut that asks for a minimized one still gets it.
    placement.showCmd = mSettings.maximized && (show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT) ? SW_SHOWMAXIMIZED
                                                                                              : show;
    placement.flags = 0;
    SetWindowPlacement(window, &placement);
}

// rcNormalPosition is the restored rectangle even while the window is maximized or minimized, so
// the next start gets back that size along with the maximized flag. If the placement can't be
// read, the user and both sort orders are still written.
void MainWindow::SaveSettings() const
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    WindowSettings settings;
    if (GetWindowPlacement(static_cast<HWND>(mWindow), &placement)) {
        const RECT& place = placement.rcNormalPosition;
        settings.placed = true;
        settings.left = place.left;
        settings.top = place.top;
        settings.width = place.right - place.left;
        settings.height = place.bottom - place.top;
        settings.maximized = placement.showCmd == SW_SHOWMAXIMIZED;
    }
    settings.user = mModel.UserName();
    settings.installations = mModel.InstallationOrder();
    settings.maps = mModel.MapOrder();
    WriteSettingsFile(settings.Text());
}

// MinimumClient gives a client size, but ptMinTrackSize is that of the whole window, hence the
// added frame and menu.
void MainWindow::Limit(void* minMaxInfo) const
{
    HWND window = static_cast<HWND>(mWindow);
    int width = 0, height = 0;
    MinimumClient(width, height);
    RECT least{0, 0, width, height};
    AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    // Never larger than the screen: there the window would hide its own bottom rows.
    RECT place;
    GetWindowRect(window, &place);
    const RECT area = WorkAreaOf(place);
    static_cast<MINMAXINFO*>(minMaxInfo)->ptMinTrackSize = {std::min(least.right - least.left, area.right - area.left),
                                                            std::min(least.bottom - least.top, area.bottom - area.top)};
}

// mDpi must be set first, since both the font's height and LayOut depend on it. A height of -12 at
// a system DPI of 96 becomes -18 at 144.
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
    // Controls keep the handle they are sent and make no copy of the font, so each child gets the
    // new font before the old one is deleted.
    for (HWND child = GetWindow(static_cast<HWND>(mWindow), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (mFont)
        DeleteObject(static_cast<HFONT>(mFont));
    mFont = font;
    LayOut();
}

namespace {

// The measures of the layout, in pixels at the window's scaling.
struct Measures {
    // MulDiv rounds to the nearest pixel: line is 23 at 96 DPI and 35 at 144, where the exact
    // value is 34.5.
    int margin, gap, line, label, button, buttonWidth, queue;
    explicit Measures(int dpi)
        : margin(MulDiv(10, dpi, 96)), gap(MulDiv(5, dpi, 96)), line(MulDiv(23, dpi, 96)),
          label(MulDiv(18, dpi, 96)), button(MulDiv(25, dpi, 96)), buttonWidth(MulDiv(130, dpi, 96)),
          queue(MulDiv(62, dpi, 96))
    {
    }
    // The column of five buttons beside the installations.
    int InstallationsLeast() const { return 5 * (button + gap) - gap; }
    // The rating's label, field and button beside the maps.
    int MapsLeast() const { return label + line + gap + button; }
    // Everything but the two lists, from the top to the bottom.
    int Fixed() const
    {
        // The terms follow the steps of y in LayOut from top to bottom. A row changed there must
        // be changed here too, or the last row no longer ends at the margin. At 96 DPI they come
        // to 235.
        return margin + (line + gap) + label + gap + label + gap + label + queue + gap + (line + 2 * gap) + line +
               margin;
    }
};

} // namespace

// At 96 DPI this gives 660 by 451: 235 for the fixed rows, 145 for the five buttons and 71 for the
// rating's controls.
void MainWindow::MinimumClient(int& width, int& height) const
{
    const Measures m(mDpi);
    width = Scaled(660);
    height = m.Fixed() + m.InstallationsLeast() + m.MapsLeast();
}

void MainWindow::LayOut()
{
    HWND window = static_cast<HWND>(mWindow);
    RECT client;
    GetClientRect(window, &client);
    const Measures m(mDpi);
    const int width = static_cast<int>(client.right) - 2 * m.margin;
    // For a client 900 wide at 96 DPI, width is 880, the lists get 745, and the button column goes
    // from 760 to 890.
    const int listWidth = width - m.buttonWidth - m.gap;
    const int side = m.margin + listWidth + m.gap;
    // Every control moves in one batch, and all of them are drawn again below: a control that only moved
    // would otherwise stay blank where the window grew.
    HDWP batch = BeginDeferWindowPos(32);
    auto place = [&](int id, int x, int y, int w, int h) {
        // DeferWindowPos may return another handle, so each call goes on with the last one
        // returned. After a failure it is null, and the remaining moves and the final
        // EndDeferWindowPos are skipped. SWP_NOZORDER keeps the notes above their lists.
        if (batch)
            batch = DeferWindowPos(batch, GetDlgItem(window, id), nullptr, x, y, std::max(w, 0), std::max(h, 0),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int y = m.margin;
    place(kUserLabel, m.margin, y + Scaled(4), Scaled(80), m.label);
    place(kUsers, m.margin + Scaled(84), y, Scaled(240), Scaled(200));
    const int searchWidth = std::min(Scaled(240), width - Scaled(84 + 240 + 70));
    place(kSearchLabel, client.right - m.margin - searchWidth - Scaled(64), y + Scaled(4), Scaled(60), m.label);
    place(kSearch, client.right - m.margin - searchWidth, y, searchWidth, m.line);
    y += m.line + m.gap;

    // A client 660 high at 96 DPI leaves 425 for the lists: 233 for the installations, 192 for the
    // maps. At the least height of 451 it leaves 216; eleven twentieths would be 118, too short
    // for the five buttons, so the installations take 145 and the maps 71.
    const int lists = std::max(static_cast<int>(client.bottom) - m.Fixed(), m.InstallationsLeast() + m.MapsLeast());
    const int installationsHeight = std::max(lists * 11 / 20, m.InstallationsLeast());
    const int mapsHeight = std::max(lists - installationsHeight, m.MapsLeast());
    place(kInstallationsLabel, m.margin, y, listWidth, m.label);
    y += m.label;
    place(kInstallations, m.margin, y, listWidth, installationsHeight);
    place(kInstallationsNote, m.margin + Scaled(12), y + Scaled(40), listWidth - Scaled(24), Scaled(40));
    int buttonY = y;
    for (int id : {kInstall, kPlay, kVerify, kUninstall, kOpenFolder}) {
        place(id, side, buttonY, m.buttonWidth, m.button);
        buttonY += m.button + m.gap;
    }
    y += installationsHeight + m.gap;
    place(kMapsLabel, m.margin, y, listWidth, m.label);
    y += m.label;
    place(kMaps, m.margin, y, listWidth, mapsHeight);
    place(kMapsNote, m.margin + Scaled(12), y + Scaled(36), listWidth - Scaled(24), Scaled(40));
    place(kRatingLabel, side, y, m.buttonWidth, m.label);
    place(kRating, side, y + m.label, m.buttonWidth, Scaled(200));
    place(kRate, side, y + m.label + m.line + m.gap, m.buttonWidth, m.button);
    y += mapsHeight + m.gap;
    place(kQueueLabel, m.margin, y, listWidth, m.label);
    y += m.label;
    place(kQueue, m.margin, y, listWidth, m.queue);
    place(kDropQueued, side, y, m.buttonWidth, m.button);
    y += m.queue + m.gap;

    place(kAddressLabel, m.margin, y + Scaled(4), Scaled(140), m.label);
    place(kAddress, m.margin + Scaled(144), y, width - Scaled(144) - Scaled(160) - m.gap, m.line);
    place(kInstallAddress, client.right - m.margin - Scaled(160), y, Scaled(160), m.line + Scaled(2));
    y += m.line + 2 * m.gap;

    // One row for the status, or for what runs with its bar while a task runs.
    const int cancelWidth = Scaled(90), barWidth = std::min(Scaled(240), width / 3);
    // With a width of 880 at 96 DPI the bar gets 240, Cancel 90 and the text 540. The status lies
    // in the same place; EnableActions shows one or the other.
    const int phaseWidth = width - cancelWidth - barWidth - 2 * m.gap;
    place(kStatus, m.margin, y, width - cancelWidth - m.gap, m.line);
    place(kPhase, m.margin, y + Scaled(4), phaseWidth, m.label);
    place(kProgress, m.margin + phaseWidth + m.gap, y + Scaled(3), barWidth, m.line - Scaled(6));
    place(kCancel, client.right - m.margin - cancelWidth, y, cancelWidth, m.line);
    if (batch)
        EndDeferWindowPos(batch);

    // The name columns take the room the others leave.
    HWND installations = GetDlgItem(window, kInstallations);
    // Room for the vertical scroll bar is kept free even when there is none, so that a longer list
    // doesn't bring up a horizontal one too. With a list 745 wide and a scroll bar of 17, the name
    // column gets 745 - 530 - 21 = 194 at 96 DPI.
    const int scroll = GetSystemMetrics(SM_CXVSCROLL) + Scaled(4);
    const int fixed[] = {Scaled(150), Scaled(110), Scaled(120), Scaled(80), Scaled(70)};
    SendMessageW(installations, LVM_SETCOLUMNWIDTH, 0,
                 std::max(Scaled(120), listWidth - fixed[0] - fixed[1] - fixed[2] - fixed[3] - fixed[4] - scroll));
    for (int column = 1; column <= 5; ++column)
        SendMessageW(installations, LVM_SETCOLUMNWIDTH, column, fixed[column - 1]);
    HWND maps = GetDlgItem(window, kMaps);
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 0, std::max(Scaled(120), listWidth - Scaled(220) - scroll));
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 1, Scaled(130));
    SendMessageW(maps, LVM_SETCOLUMNWIDTH, 2, Scaled(90));
    HWND queue = GetDlgItem(window, kQueue);
    SendMessageW(queue, LVM_SETCOLUMNWIDTH, 0, Scaled(200));
    SendMessageW(queue, LVM_SETCOLUMNWIDTH, 1, std::max(Scaled(120), listWidth - Scaled(200) - scroll));
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

