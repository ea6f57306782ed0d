#include "Console.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AsciiCase.h"
#include "FolderTree.h"
#include "ProgressText.h"
#include "Report.h"

int Fail(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "cor: %s\n", text.c_str());
    return kExitFailure;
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

namespace {

ProgressBar* sLiveBar = nullptr;
const unsigned long kRedrawMs = 100;

bool StandardErrorIsConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int ConsoleColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return 80;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The files of path's folder whose names begin with path's file name,
// letter case aside as on Windows.
std::vector<FolderItem> FilesNamedLike(const std::string& path)
{
    const size_t slash = path.find_last_of('\\');
    const std::string stem = path.substr(slash + 1);
    std::vector<FolderItem> files;
    for (const FolderItem& item : ListFolder(path.substr(0, slash)))
        if (!item.isFolder && StartsWithIgnoringCase(item.name, stem))
            files.push_back(item);
    return files;
}

// The largest file named path or path followed by more, written since the
// given time: a download may write into a file of its own beside the
// target, and an older file of that name is not this transfer.
long long BytesWrittenSince(const std::string& path, unsigned long long since)
{
    unsigned long long largest = 0;
    for (const FolderItem& file : FilesNamedLike(path))
        if (file.writeTime >= since)
            largest = std::max(largest, file.size);
    return static_cast<long long>(largest);
}

unsigned long long Now()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

} // namespace

ProgressBar::ProgressBar() : mVisible(StandardErrorIsConsole()), mStarted(GetTickCount())
{
    sLiveBar = this;
}

ProgressBar::~ProgressBar()
{
    sLiveBar = nullptr;
    if (mVisible && mShownLength > 0)
        std::fprintf(stderr, "\n");
}

void ProgressBar::ShowPlacedEntries()
{
    mShowsPlacedEntries = true;
}

void ProgressBar::MeasureFile(const std::string& path)
{
    mMeasuredFile = path;
    // File times are coarser than the clock: a second's slack keeps the
    // file that this transfer opened.
    mFileSince = Now() - 10000000ULL;
}

void ProgressBar::Report(InstallProgress* progress)
{
    if (sLiveBar && progress)
        sLiveBar->Update(progress->percent);
}

void ProgressBar::Update(int percent)
{
    if (!mVisible)
        return;
    if (mShowsPlacedEntries)
        mPlacedEntries.Hear(percent);
    const unsigned long now = GetTickCount();
    const bool due = now - mDrawn >= kRedrawMs || mShownLength == 0;
    if (!due && !(percent == 100 && mShownPercent != 100))
        return;
    mDrawn = now;
    mShownPercent = percent;
    const int columns = ConsoleColumns();
    if (!mMeasuredFile.empty() && percent == 0) {
        // No size was announced: the percent says nothing.
        Draw(FittedLine(Detail(), columns));
        return;
    }
    Draw(PercentLine(percent, Detail(), columns));
}

std::string ProgressBar::Detail() const
{
    if (!mMeasuredFile.empty()) {
        return ReceivedText(BytesWrittenSince(mMeasuredFile, mFileSince), (GetTickCount() - mStarted) / 1000.0);
    }
    return mShowsPlacedEntries ? mPlacedEntries.Text() : "";
}

void ProgressBar::Draw(const std::string& line)
{
    // Blanks over the rest of a longer earlier line.
    std::string shown = line;
    if (shown.size() < mShownLength)
        shown.append(mShownLength - shown.size(), ' ');
    mShownLength = line.size();
    std::fprintf(stderr, "\r%s", shown.c_str());
    std::fflush(stderr);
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
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    for (const FolderItem& file : FilesNamedLike(path))
        if (EqualsIgnoringCase(file.name, name))
            return static_cast<long long>(file.size);
    return -1;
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
