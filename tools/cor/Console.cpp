/*
 * Carries text between cor, which works in UTF-8, and the outside, which takes or gives UTF-16 or
 * the ANSI code page. Messages, lines and reports all go out through ShowText, which tries the
 * console first and otherwise writes bytes to the stream. The other direction reads a secret line
 * from standard input and the words of the command line, both turned into UTF-8 before they are
 * returned.
 */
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
    // Output still waiting in stdout's buffer goes out first, so that it stands before the error
    // when both streams end in the same place.
    std::fflush(stdout);
    ShowText(stderr, "cor: " + text + "\n");
    return eEXIT_FAILURE;
}

int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning)
{
    return Fail(what + ": " + call + " returned " + std::to_string(status) + " (" +
                (meaning.empty() ? CorStatusText(status, call) : meaning) + ")");
}

namespace {

// A console gets the whole text in one call: the C runtime would hand it
// over in pieces, and under Wine every piece costs as much as a line's
// worth of work. As UTF-16 it also shows what the code page cannot hold.
bool WriteToConsole(FILE* stream, const std::string& utf8)
{
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // The call fails for a file or a pipe, which makes it the test for a console; ShowText then
    // writes the bytes itself.
    if (!GetConsoleMode(handle, &mode))
        return false;
    // WriteConsoleW goes past the C stream's buffer: text still held there would otherwise appear
    // after this one.
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(utf8);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

} // namespace

void ShowText(FILE* stream, const std::string& utf8, bool keepUtf8)
{
    if (WriteToConsole(stream, utf8))
        return;
    const std::string bytes = keepUtf8 ? utf8 : AnsiFromUtf8(utf8).Text();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void ShowLine(const std::string& text)
{
    ShowText(stdout, text + "\n");
}

void ShowReport(const Report& report, bool json)
{
    if (json)
        ShowText(stdout, Report::Object().Add("format", Report::Number(kJsonFormat)).AddFieldsOf(report).ToJson(),
                 true);
    else
        ShowText(stdout, report.ToText());
}

std::string ReadSecretLine(const char* prompt)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        // Only the echo bit is cleared; the mode read above is kept whole, to be put back after
        // the line. Redirected input gets neither a prompt nor a change of mode.
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line += static_cast<char>(c);
    // A carriage return left over from a CR LF line end would otherwise become part of the secret.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (console) {
        SetConsoleMode(input, mode);
        // The Enter key was not echoed either, so the line is ended here for what follows.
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
    // Word 0 is the program itself. If the split failed, arguments is null and the result is
    // empty.
    for (int i = 1; arguments && i < count; ++i) {
        words.push_back(Utf8FromWide(arguments[i]));
        AnsiText ansi;
        // An empty unholdable also means that none was found yet, so the first such word stays and
        // later ones are not tested.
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
