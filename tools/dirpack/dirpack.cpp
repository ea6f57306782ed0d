// dirpack <folder> <pakfile>: packs every file below folder into a PAK file
// (PakLayout.h). Exit status 0 on success; otherwise one line on standard
// error and no PAK file written: an existing one is left as it was.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FolderTree.h"
#include "PakLayout.h"

namespace {

enum ExitStatus {
    kPacked = 0,
    kUsage = 1,
    kNoFolder = 2,
    kNotWritten = 3,
    kNameTooLong = 4,
    kTooLarge = 5,
    kNotRead = 6,
};

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "dirpack: %s\n", message.c_str());
    return status;
}

// Every file below folder, named relative to the top with forward slashes.
// Linked folders are not followed: a link to a parent would never end.
void CollectFiles(const std::string& folder, const std::string& prefix, std::vector<PakEntry>& files)
{
    for (const FolderItem& item : ListFolder(folder)) {
        if (!item.isFolder)
            files.push_back({prefix + item.name, item.size});
        else if (!item.isLink)
            CollectFiles(folder + "\\" + item.name, prefix + item.name + "/", files);
    }
}

std::string WindowsPath(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

class OutputFile {
public:
    explicit OutputFile(const std::string& path)
        : mHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return mHandle != INVALID_HANDLE_VALUE; }
    bool Write(const char* bytes, DWORD count)
    {
        DWORD written = 0;
        return WriteFile(mHandle, bytes, count, &written, nullptr) && written == count;
    }
    bool Write(const std::string& bytes) { return Write(bytes.data(), static_cast<DWORD>(bytes.size())); }
    bool FlushAndClose()
    {
        const bool flushed = FlushFileBuffers(mHandle) != 0;
        return Close() && flushed;
    }

private:
    bool Close()
    {
        if (!IsOpen())
            return true;
        const bool closed = CloseHandle(mHandle) != 0;
        mHandle = INVALID_HANDLE_VALUE;
        return closed;
    }

    HANDLE mHandle;
};

// Copies exactly size bytes of source into out: kPacked, kNotRead or
// kNotWritten. A file that shrank since it was listed is not read whole.
int CopyFileBytes(const std::string& source, uint64_t size, OutputFile& out, std::vector<char>& buffer)
{
    HANDLE in = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return kNotRead;
    int status = kPacked;
    while (status == kPacked && size > 0) {
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(size, buffer.size()));
        DWORD read = 0;
        if (!ReadFile(in, buffer.data(), wanted, &read, nullptr) || read != wanted)
            status = kNotRead;
        else if (!out.Write(buffer.data(), read))
            status = kNotWritten;
        size -= wanted;
    }
    CloseHandle(in);
    return status;
}

int WritePakFile(const std::string& path, const std::string& target, const std::string& folder,
                 const std::vector<PakEntry>& files)
{
    OutputFile out(path);
    if (!out.IsOpen() || !out.Write(PakHeader(files)))
        return Fail(kNotWritten, "cannot write " + target);
    std::vector<char> buffer(1 << 20);
    for (const PakEntry& file : files) {
        const std::string source = folder + "\\" + WindowsPath(file.name);
        const int status = CopyFileBytes(source, file.size, out, buffer);
        if (status == kNotRead)
            return Fail(kNotRead, "cannot read " + source);
        if (status != kPacked)
            return Fail(kNotWritten, "cannot write " + target);
    }
    if (!out.Write(PakDirectory(files)) || !out.FlushAndClose())
        return Fail(kNotWritten, "cannot write " + target);
    return kPacked;
}

// The PAK file is written beside target and moved into place only when whole.
int WritePak(const std::string& folder, const std::vector<PakEntry>& files, const std::string& target)
{
    const std::string partial = target + ".part";
    int status = WritePakFile(partial, target, folder, files);
    if (status == kPacked &&
        !MoveFileExA(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        status = Fail(kNotWritten, "cannot write " + target);
    if (status != kPacked)
        DeleteFileA(partial.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail(kUsage, "usage: dirpack <folder> <pakfile>");
    const std::string folder = argv[1];
    if (!IsExistingFolder(folder))
        return Fail(kNoFolder, "no such folder: " + folder);

    std::vector<PakEntry> files;
    CollectFiles(folder, "", files);
    std::sort(files.begin(), files.end(), [](const PakEntry& a, const PakEntry& b) { return a.name < b.name; });
    for (const PakEntry& file : files)
        if (file.name.size() > kPakLongestName)
            return Fail(kNameTooLong, "name longer than 55 characters: " + file.name);
    if (PakFileSize(files) > kPakLargestFile)
        return Fail(kTooLarge, "folder too large for a PAK file (2 GiB at most): " + folder);
    return WritePak(folder, files, argv[2]);
}
