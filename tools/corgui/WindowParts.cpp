#include "WindowParts.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>

#include "DialogIds.h"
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

namespace {

// A box takes the focus and gives it to its owner, not to the control that had it.
int BoxKeepingFocus(void* window, const std::string& text, UINT type)
{
    HWND focus = GetFocus();
    const int answer = MessageBoxW(static_cast<HWND>(window), WideFromUtf8(text).c_str(), kTitle, type);
    if (focus && IsWindow(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
    return answer;
}

struct PasswordQuestion {
    std::wstring question;
    std::wstring password;
};

// Cancel, Escape and the frame's close button end a question unanswered.
INT_PTR EndedOnCancel(HWND dialog, WPARAM wParam)
{
    if (LOWORD(wParam) != IDCANCEL)
        return FALSE;
    EndDialog(dialog, IDCANCEL);
    return TRUE;
}

INT_PTR CALLBACK PasswordProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* asked = reinterpret_cast<PasswordQuestion*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, IDC_PASSWORD_QUESTION, reinterpret_cast<PasswordQuestion*>(lParam)->question.c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            HWND field = GetDlgItem(dialog, IDC_PASSWORD);
            asked->password.assign(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
            asked->password.resize(static_cast<size_t>(
                GetWindowTextW(field, asked->password.data(), static_cast<int>(asked->password.size()))));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return EndedOnCancel(dialog, wParam);
    default:
        return FALSE;
    }
}

struct ChoiceQuestion {
    std::wstring title;
    std::wstring question;
    std::vector<std::wstring> choices;
    int chosen = -1;
};

// The choice question: fills the list and takes its focus, and ends with the row chosen by Install,
// Enter or a double click.
INT_PTR CALLBACK ChoiceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* asked = reinterpret_cast<ChoiceQuestion*>(GetWindowLongPtrW(dialog, DWLP_USER));
    HWND list = GetDlgItem(dialog, IDC_CHOICES);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        asked = reinterpret_cast<ChoiceQuestion*>(lParam);
        SetWindowTextW(dialog, asked->title.c_str());
        SetDlgItemTextW(dialog, IDC_CHOICE_QUESTION, asked->question.c_str());
        for (const std::wstring& choice : asked->choices)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SetFocus(list);
        return FALSE; // the focus is set here
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_CHOICES && HIWORD(wParam) == LBN_DBLCLK)) {
            asked->chosen = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return EndedOnCancel(dialog, wParam);
    default:
        return FALSE;
    }
}

std::wstring SettingsPath()
{
    wchar_t appData[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"";
    return std::wstring(appData) + L"\\corworks\\corgui.ini";
}

} // namespace

bool Confirmed(void* window, const std::string& question)
{
    return BoxKeepingFocus(window, question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void Tell(void* window, const std::string& text, bool failure)
{
    BoxKeepingFocus(window, text, MB_OK | (failure ? MB_ICONWARNING : MB_ICONINFORMATION));
}

bool AskPassword(void* window, const std::string& question, std::string& password)
{
    HWND focus = GetFocus();
    PasswordQuestion asked{WideFromUtf8(question), L""};
    const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PASSWORD),
                                           static_cast<HWND>(window), PasswordProcedure,
                                           reinterpret_cast<LPARAM>(&asked));
    if (focus && IsWindow(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
    password = Utf8FromWide(asked.password);
    SecureZeroMemory(asked.password.data(), asked.password.size() * sizeof(wchar_t));
    return answer == IDOK && !password.empty();
}

int AskChoice(void* window, const wchar_t* title, const std::string& question,
              const std::vector<std::string>& choices)
{
    HWND focus = GetFocus();
    ChoiceQuestion asked{title, WideFromUtf8(question), {}, -1};
    for (const std::string& choice : choices)
        asked.choices.push_back(WideFromUtf8(choice));
    const INT_PTR answer =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CHOICE), static_cast<HWND>(window),
                        ChoiceProcedure, reinterpret_cast<LPARAM>(&asked));
    if (focus && IsWindow(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
    return answer == IDOK ? asked.chosen : -1;
}

std::string ReadSettingsFile()
{
    const std::wstring path = SettingsPath();
    FILE* file = path.empty() ? nullptr : _wfopen(path.c_str(), L"rb");
    if (!file)
        return "";
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

void WriteSettingsFile(const std::string& text)
{
    const std::wstring path = SettingsPath();
    if (path.empty())
        return;
    CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
    WriteFileWhole(path, text);
}

void WriteFileWhole(const std::wstring& path, const std::string& text)
{
    // Written whole beside, then moved over, so that a reader never sees half a file.
    const std::wstring part = path + L".part";
    FILE* file = _wfopen(part.c_str(), L"wb");
    if (!file)
        return;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) == 0 && written)
        MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string DownloadFolder()
{
    wchar_t appData[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", appData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return "";
    return Utf8FromWide(appData) + "\\corworks\\downloads";
}
