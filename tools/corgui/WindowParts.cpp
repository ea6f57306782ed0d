#include "WindowParts.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include "TextCodes.h"

const wchar_t kTitle[] = L"corgui \u2013 maps and mods for Steam games";

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

void SetText(void* window, int id, const std::string& utf8)
{
    SetWindowTextW(GetDlgItem(static_cast<HWND>(window), id), WideFromUtf8(utf8).c_str());
}

std::string TextOf(void* window, int id)
{
    HWND control = GetDlgItem(static_cast<HWND>(window), id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

std::string PickFile(void* window, const wchar_t* title, const wchar_t* filter)
{
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(window);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY;
    return GetOpenFileNameW(&dialog) ? Utf8FromWide(path) : "";
}

std::string PickFolder(void* window, const wchar_t* title)
{
    BROWSEINFOW browse{};
    browse.hwndOwner = static_cast<HWND>(window);
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen)
        return "";
    wchar_t path[MAX_PATH] = L"";
    const bool found = SHGetPathFromIDListW(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    return found ? Utf8FromWide(path) : "";
}

bool Confirmed(void* window, const std::string& question)
{
    return MessageBoxW(static_cast<HWND>(window), WideFromUtf8(question).c_str(), kTitle,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

std::string DownloadFolder()
{
    wchar_t appData[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", appData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return "";
    return Utf8FromWide(appData) + "\\corworks\\downloads";
}
