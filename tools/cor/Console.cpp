#include "Console.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "Report.h"
#include "TextCodes.h"
#include "corworks.h"

int Fail(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "cor: %s\n", AnsiFromUtf8(text).c_str());
    return eEXIT_FAILURE;
}

int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning)
{
    return Fail(what + ": " + call + " returned " + std::to_string(status) + " (" +
                (meaning.empty() ? CorStatusText(status, call) : meaning) + ")");
}

void ShowLine(const std::string& text)
{
    std::printf("%s\n", AnsiFromUtf8(text).c_str());
}

void ShowReport(const Report& report, bool json)
{
    const std::string text = json
        ? Report::Object().Add("format", Report::Number(kJsonFormat)).AddFieldsOf(report).ToJson()
        : AnsiFromUtf8(report.ToText()).Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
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
    return Utf8FromAnsi(AnsiText(line));
}

std::vector<std::string> CommandLineWords(std::string& unholdable)
{
    unholdable.clear();
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int i = 1; arguments && i < count; ++i) {
        words.push_back(Utf8FromWide(arguments[i]));
        AnsiText ansi;
        if (unholdable.empty() && !AnsiNameFromUtf8(words.back(), ansi))
            unholdable = words.back();
    }
    LocalFree(arguments);
    return words;
}

int FailNotInCodePage(const std::string& name)
{
    return Fail("\"" + name + "\" has characters that the ANSI code page " + std::to_string(GetACP()) +
                " cannot hold, and the library names files in that code page: rename the file or folder");
}
