#pragma once

#include <string>

// Takes a string the library handed out and releases it with
// FreeCorInstalledFile; "<null>" stands for a null result, so that tests can
// compare both in one expectation.
std::string TakeText(char* text);
// The same for a string of storeprefs, which is released with delete[].
std::string TakeStorePrefsText(char* text);

// What text mode stores for a text holding line feeds: CR LF for each.
std::string WithCrLf(const std::string& text);

// ASCII lower case, for paths that Windows compares without regard to case.
std::string Lower(std::string text);

// A record that was never played, as it is written.
extern const std::string kNeverPlayed;

// One five-line map record in the bytes of a text-mode record file.
std::string RecordBytes(const std::string& path, const std::string& played = kNeverPlayed,
                        const std::string& rating = "0");

// Conversions through the OS between UTF-16 and UTF-8 (Steam's files) or the
// ANSI code page (the library's 8-bit interface).
std::wstring Utf8ToWide(const std::string& text);
std::wstring AnsiToWide(const std::string& text);
// The ANSI form of the text, or "<null>" when the code page cannot hold it all.
std::string WideToAnsi(const std::wstring& text);
