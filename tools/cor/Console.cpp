#include "Console.h"

#include <windows.h>

#include <cstdio>

#include "Report.h"

int Fail(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "cor: %s\n", text.c_str());
    return kExitFailure;
}

int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning)
{
    return Fail(what + ": " + call + " returned " + std::to_string(status) + " (" + meaning + ")");
}

void ShowLine(const std::string& text)
{
    std::printf("%s\n", text.c_str());
}

void ShowReport(const Report& report, bool json)
{
    const std::string text = json ? report.ToJson(Utf8FromAnsi) : report.ToText();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

namespace {

ProgressBar* sLiveBar = nullptr;

bool StandardErrorIsConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace

ProgressBar::ProgressBar() : mVisible(StandardErrorIsConsole())
{
    sLiveBar = this;
}

ProgressBar::~ProgressBar()
{
    sLiveBar = nullptr;
    if (mVisible && mShown >= 0)
        std::fprintf(stderr, "\n");
}

void ProgressBar::Report(InstallProgress* progress)
{
    if (sLiveBar && progress)
        sLiveBar->Draw(progress->percent);
}

void ProgressBar::Draw(int percent)
{
    if (!mVisible || percent == mShown)
        return;
    mShown = percent;
    const int width = 40;
    const int filled = percent < 0 ? 0 : percent > 100 ? width : percent * width / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(), std::string(width - filled, ' ').c_str(),
                 percent);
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
