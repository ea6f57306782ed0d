/*
 * Takes the present state of each given path from disk and merges it into the manifest under its
 * lower-cased path. A path that cannot be read as a plain file is skipped, and a line it had stays
 * as it was.
 */
#include "GeneratedFilesManifest.h"

#include <windows.h>

#include <unordered_map>

#include "AsciiCase.h"
#include "Crc32.h"

namespace {

// The file at path as it is now; false when it is no file or cannot be read.
bool WrittenFile(const std::string& path, ManifestFile& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return false;
    file.path = path;
    file.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    file.writeTime =
        (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    unsigned long long read = 0;
    // The CRC counts only when as many bytes were read as the attributes gave; otherwise the line
    // is still written, with hasCrc false.
    file.hasCrc = FileCrc32(path, file.crc, read) && read == file.size;
    file.generated = true;
    return true;
}

} // namespace

void AddWrittenFiles(InstallManifest& manifest, const std::vector<std::string>& paths)
{
    std::unordered_map<std::string, size_t> byPath;
    for (size_t i = 0; i < manifest.files.size(); ++i)
        byPath.emplace(AsciiLowerCased(manifest.files[i].path), i);
    for (const std::string& path : paths) {
        ManifestFile written;
        if (!WrittenFile(path, written))
            continue;
        // With 5 lines held, a new path gets index 5, the slot push_back fills next, so a repeat
        // later in paths replaces that line.
        const auto known = byPath.emplace(AsciiLowerCased(path), manifest.files.size());
        if (known.second) {
            manifest.files.push_back(written);
            continue;
        }
        // The name as it was placed, which a rewrite keeps.
        written.path = manifest.files[known.first->second].path;
        manifest.files[known.first->second] = written;
    }
}
