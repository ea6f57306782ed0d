/*
 * Builds test archives from a list of items, either by writing the items to disk and running an
 * archiver in that folder or by composing the bytes of a stored RAR 4 file in memory.
 * MakeFixtureArchive chooses between these ways by tool name. The RAR path goes through the block
 * helpers, which add sizes and checksums, and starts no process. The other paths share
 * RunProgramIn, which reports -1 when a program cannot be started.
 */
#include "ArchiveFixtures.h"

#include <windows.h>

#include <cstdint>
#include <fstream>

#include "TestFiles.h"

namespace {

// The usual reflected CRC-32, computed bit by bit without a table. Subtracting the low bit from
// zero gives a mask of all ones or all zeros, so the polynomial is applied only when a one is
// shifted out.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest bytes of the value, least significant first: 0x1234 in 2 bytes becomes 0x34
// 0x12. At most 4 bytes may be asked for, as a wider shift of a 32-bit value is undefined.
void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A RAR 4 block: its CRC (low 16 bits of the CRC-32 of everything after the
// CRC field), then type, flags, size and the block's own fields.
std::string Rar4Block(unsigned type, unsigned flags, const std::string& fields)
{
    std::string block;
    PutLittleEndian(block, type, 1);
    PutLittleEndian(block, flags, 2);
    // The size counts the whole header: CRC 2, type 1, flags 2, this field 2, then the fields. The
    // main header with its 6 field bytes thus says 13. File data following the header is not
    // included.
    PutLittleEndian(block, static_cast<uint32_t>(2 + 1 + 2 + 2 + fields.size()), 2);
    block += fields;
    std::string crc;
    PutLittleEndian(crc, Crc32(block) & 0xFFFF, 2);
    return crc + block;
}

std::string Rar4FileBlock(const FixtureItem& item)
{
    // Tells a reader that data follows the header, with its length in the first field, the packed
    // size.
    const unsigned kLongBlock = 0x8000;
    const unsigned kDirectory = 0x00E0;
    // DOS date and time packed into one number: 17 May 2024, 12:00:00. A fixed time keeps the
    // archive's bytes the same from run to run.
    const uint32_t kDosTime = (uint32_t(2024 - 1980) << 25) | (5u << 21) | (17u << 16) | (12u << 11);
    // A folder carries no data, even when the item has content set.
    const std::string data = item.isFolder ? std::string() : item.content;
    std::string fields;
    PutLittleEndian(fields, static_cast<uint32_t>(data.size()), 4);  // packed size
    PutLittleEndian(fields, static_cast<uint32_t>(data.size()), 4);  // unpacked size
    PutLittleEndian(fields, 2, 1);                                   // host: Windows
    PutLittleEndian(fields, item.isFolder ? 0 : Crc32(data), 4);
    PutLittleEndian(fields, kDosTime, 4);
    PutLittleEndian(fields, 20, 1);                                  // version 2.0 to extract
    PutLittleEndian(fields, 0x30, 1);                                // method: stored
    PutLittleEndian(fields, static_cast<uint32_t>(item.path.size()), 2);
    const unsigned long attributes = item.attributes | (item.isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
    PutLittleEndian(fields, static_cast<uint32_t>(attributes), 4);
    fields += item.path;
    // The data is appended outside the block, so neither the header's size nor its CRC covers it.
    // Its own CRC is among the fields.
    return Rar4Block(0x74, kLongBlock | (item.isFolder ? kDirectory : 0), fields) + data;
}

// Translates a path for a Linux program through a function that only Wine's kernel32 exports.
// Where that is absent, the path comes back unchanged.
std::string UnixPath(const std::string& windowsPath)
{
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    const auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    char* unixPath = toUnix ? toUnix(wide) : nullptr;
    const std::string result = unixPath ? unixPath : windowsPath;
    // Wine allocates the string on the process heap, so it is freed there, after the copy into
    // result.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// A path without a backslash comes back whole, as npos then takes the full length.
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of('\\'));
}

} // namespace

FixtureItem FixtureFile(const std::string& path, const std::string& content)
{
    FixtureItem item;
    item.path = path;
    item.content = content;
    return item;
}

FixtureItem FixtureFolder(const std::string& path)
{
    FixtureItem item;
    item.path = path;
    item.isFolder = true;
    return item;
}

void WriteFixtureTree(const std::string& folder, const std::vector<FixtureItem>& items)
{
    CreateFolder(folder);
    for (const FixtureItem& item : items) {
        const std::string path = folder + "\\" + item.path;
        if (item.isFolder)
            CreateFolder(path);
        else
            WriteTextFile(path, item.content);
    }
    // Attributes last: a read-only folder would refuse its children.
    for (const FixtureItem& item : items)
        if (item.attributes) {
            const std::string path = folder + "\\" + item.path;
            // The extra flags are added to those the file already has, so its archive flag
            // survives.
            SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | item.attributes);
        }
}

int RunProgramIn(const std::string& folder, const std::string& commandLine, const char* program)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line, so it gets a copy of its own. With a null
    // program, the first word of the line names what to run; otherwise that word is only the
    // program's argv[0].
    std::string line = commandLine;
    if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                        &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

int MakeArchiveWith7zr(const std::string& archive, const std::string& folder, const std::string& switches)
{
    // The command shell is there for the redirection to nul. 7zr adds to an archive that already
    // exists, so use a fresh name when only this folder's contents are wanted.
    return RunProgramIn(folder, "cmd /c 7zr.exe a -y " + switches + " \"" + archive + "\" * > nul");
}

int MakeArchiveWithInfoZip(const std::string& archive, const std::string& folder, bool folderEntries)
{
    const char kInfoZip[] = "Z:\\usr\\bin\\zip";
    // An old archive would end the wait below at once, and zip would update it instead of starting
    // anew.
    DeleteFileA(archive.c_str());
    const std::string switches = folderEntries ? "-r -q" : "-r -q -D";
    if (RunProgramIn(folder, "zip " + switches + " \"" + UnixPath(archive) + "\" .", kInfoZip) == -1)
        return -1;
    // Wine neither waits for a Unix process nor learns its exit code. Info-ZIP
    // writes a temporary file and renames it at the end, so the archive's
    // appearance is the sign that it is complete.
    for (int waited = 0; waited < 30000; waited += 20) {
        if (PathExists(archive))
            return 0;
        Sleep(20);
    }
    return -1;
}

void WriteStoredRar4(const std::string& archive, const std::vector<FixtureItem>& items)
{
    // The length is given because the signature ends in a NUL byte, which a plain C string would
    // lose.
    std::string bytes("Rar!\x1A\x07\x00", 7);
    bytes += Rar4Block(0x73, 0, std::string(6, '\0')); // main header, no options
    for (const FixtureItem& item : items)
        bytes += Rar4FileBlock(item);
    bytes += Rar4Block(0x7B, 0x4000, std::string()); // end of archive
    WriteTextFile(archive, bytes);
}

int MakeFixtureArchive(const std::string& archive, const std::string& tool, const std::vector<FixtureItem>& items)
{
    if (tool == "rar4") {
        WriteStoredRar4(archive, items);
        return 0;
    }
    // For "C:\t\a.zip" the tree is "C:\t\tree-of-a.zip". It lies beside the archive, so the
    // archive does not pack itself. The old tree goes first, or its leftover files would be packed
    // too.
    const std::string tree = FolderOf(archive) + "\\tree-of-" + archive.substr(archive.find_last_of('\\') + 1);
    RemoveTree(tree);
    WriteFixtureTree(tree, items);
    if (tool == "infozip")
        return MakeArchiveWithInfoZip(archive, tree);
    if (tool == "infozip-files-only")
        return MakeArchiveWithInfoZip(archive, tree, false);
    if (tool == "7zr-solid")
        return MakeArchiveWith7zr(archive, tree, "-t7z -ms=on");
    // A tool name not matched above also ends here, and the archive's extension picks the format:
    // ".zip" in lower case gives zip, anything else 7z.
    return MakeArchiveWith7zr(archive, tree, archive.size() > 4 && archive.substr(archive.size() - 4) == ".zip" ? "-tzip" : "-t7z");
}
