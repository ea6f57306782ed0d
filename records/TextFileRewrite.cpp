#include "TextFileRewrite.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool WriteWholeFile(const std::string& path, const char* mode, const char* text, size_t length)
{
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file)
        return false;
    bool written = std::fwrite(text, 1, length, file) == length;
    // The call stands left of && so that it runs even after a failure, and fclose always releases
    // the file. fflush must come before _commit, which can only force out what has left the stdio
    // buffer.
    written = std::fflush(file) == 0 && written;
    written = _commit(_fileno(file)) == 0 && written;
    return std::fclose(file) == 0 && written;
}

int RewriteFile(const char* path, const char* mode, const char* text, size_t length, const char* besideSuffix)
{
    if (!path || !text)
        return -1;
    // Windows refuses to move a file over a read-only one, Wine does not:
    // a file the user locked stays as it is on both.
    const DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass for read-only; excluding it lets a
    // file that does not exist yet be created.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return -2;
    const std::string beside = std::string(path) + besideSuffix;
    if (WriteWholeFile(beside, mode, text, length) && MoveFileOver(beside.c_str(), path))
        return 0;
    // WriteWholeFile has closed the file by now, whichever step failed, so it can be deleted.
    DeleteFileA(beside.c_str());
    return -2;
}

std::string OwnBesideSuffix()
{
    return "." + std::to_string(GetCurrentProcessId()) + ".new";
}

} // namespace

int RewriteTextFile(const char* path, const char* text, size_t length)
{
    return RewriteFile(path, "w", text, length, ".new");
}

int RewriteFileBytes(const char* path, const char* bytes, size_t length)
{
    return RewriteFile(path, "wb", bytes, length, ".new");
}

int RewriteTextFileOwnBeside(const char* path, const char* text, size_t length)
{
    return RewriteFile(path, "w", text, length, OwnBesideSuffix().c_str());
}

int RewriteFileBytesOwnBeside(const char* path, const char* bytes, size_t length)
{
    return RewriteFile(path, "wb", bytes, length, OwnBesideSuffix().c_str());
}

bool MoveFileOver(const char* source, const char* target)
{
    // Another process may hold the target open for a moment (a reader of
    // the records, a scanner; under Wine a handle of a process that has
    // just ended): the move is tried again for half a second before it
    // counts as failed.
    const int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (attempt == kAttempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return false;
        Sleep(50);
    }
}
