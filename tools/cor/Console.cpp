#include "Console.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AsciiCase.h"
#include "FolderTree.h"
#include "Report.h"

int Fail(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "cor: %s\n", text.c_str());
    return eEXIT_FAILURE;
}

int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning)
{
    return Fail(what + ": " + call + " returned " + std::to_string(status) + " (" +
                (meaning.empty() ? CorStatusText(status, call) : meaning) + ")");
}

void ShowLine(const std::string& text)
{
    std::printf("%s\n", text.c_str());
}

void ShowReport(const Report& report, bool json)
{
    const std::string text =
        json ? Report::Object().Add("format", Report::Number(kJsonFormat)).AddFieldsOf(report).ToJson(Utf8FromAnsi)
             : report.ToText();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string Utf8FromAnsi(const std::string& ansi)
{
    if (ansi.empty())
        return ansi;
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
    return utf8;
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::string ReadSecretLine(const char* prompt)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (console) {
        SetConsoleMode(input, mode);
        std::fprintf(stderr, "\n");
    }
    return line;
}

std::vector<std::string> CommandLineWords(std::string& unholdable)
{
    unholdable.clear();
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int i = 1; arguments && i < count; ++i) {
        // No best fit: "ł" must not quietly become "l" and name another file.
        BOOL lost = FALSE;
        const int length =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, arguments[i], -1, nullptr, 0, nullptr, &lost);
        std::string word(length > 0 ? length - 1 : 0, '\0');
        if (length > 1)
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, arguments[i], -1, &word[0], length, nullptr, &lost);
        if (lost && unholdable.empty())
            unholdable = word;
        words.push_back(word);
    }
    LocalFree(arguments);
    return words;
}

unsigned AnsiCodePage()
{
    return GetACP();
}
