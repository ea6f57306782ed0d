/*
 * Collects a download in a part file until it can replace the target. Open must succeed first,
 * since StartOver, PutOnDisk and ReplaceTarget use mFile unchecked; PutOnDisk must come before
 * ReplaceTarget, which closes the stream. A null mFile tells Close that nothing is left to do, and
 * mRecord helps it decide whether an unfinished part stays.
 */
#include "PartFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "WholeFile.h"

namespace {

// A folder or a read-only file cannot be replaced: that is known before any
// transfer. An absent target is fine.
bool CanReplace(const std::string& target)
{
    const DWORD attributes = GetFileAttributesA(target.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ||
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// The part opened for reading and writing, sharing only reading: a front
// end may look at what arrived, a second download may not write.
HANDLE OpenExclusively(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

FILE* StreamOf(HANDLE handle)
{
    // From here on the descriptor owns the handle, and later the stream owns the descriptor, so
    // each failure closes just the outermost owner.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(descriptor, "r+b");
    if (!file)
        _close(descriptor);
    return file;
}

ResumeRecord ReadRecord(const std::string& path)
{
    std::string text;
    return ReadWholeFile(path.c_str(), true, text) ? ParseResumeRecord(text) : ResumeRecord();
}

} // namespace

PartFile::PartFile(const std::string& target)
    : mTarget(target), mPath(target + ".part"), mRecordPath(target + ".part.resume")
{
}

PartFile::~PartFile()
{
    Close();
}

PartFile::Opening PartFile::Open()
{
    if (!CanReplace(mTarget))
        return Opening::kFailed;
    const HANDLE handle = OpenExclusively(mPath);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Opening::kBusy : Opening::kFailed;
    mFile = StreamOf(handle);
    if (!mFile || _fseeki64(mFile, 0, SEEK_END) != 0) {
        Close();
        return Opening::kFailed;
    }
    mRecord = ReadRecord(mRecordPath);
    return Opening::kOpened;
}

long long PartFile::Size()
{
    // _filelengthi64 does not count bytes still in the stream's buffer, hence the flush.
    return mFile && std::fflush(mFile) == 0 ? _filelengthi64(_fileno(mFile)) : -1;
}

long long PartFile::ResumableFrom(const std::string& url)
{
    const long long size = Size();
    return size > 0 && mRecord.url == url && !mRecord.validator.empty() ? size : 0;
}

bool PartFile::StartOver(const ResumeRecord& record)
{
    // The old record goes first: it must never stand beside bytes of
    // another answer.
    DeleteFileA(mRecordPath.c_str());
    mRecord = ResumeRecord();
    // Truncating does not move the file position: after an old part of 500 bytes the next write
    // would land at 500, behind a gap of zeros, without the seek.
    if (std::fflush(mFile) != 0 || _chsize(_fileno(mFile), 0) != 0 || _fseeki64(mFile, 0, SEEK_SET) != 0)
        return false;
    // A record that cannot be written is no failure: the download goes on, but mRecord stays
    // empty, so Close deletes an unfinished part.
    if (!record.validator.empty() && WriteWholeTextFile(mRecordPath, ResumeRecordText(record)))
        mRecord = record;
    return true;
}

bool PartFile::PutOnDisk()
{
    return std::fflush(mFile) == 0 &&
           FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(mFile)))) != 0;
}

bool PartFile::ReplaceTarget()
{
    // The part is not shared for deletion, so it must be closed before the move. mFile is cleared
    // even when fclose fails, as the stream is gone either way.
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    if (!closed || !MoveFileExA(mPath.c_str(), mTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    DeleteFileA(mRecordPath.c_str());
    return true;
}

void PartFile::Close()
{
    if (!mFile)
        return;
    // Asked before fclose, because Size needs the open stream.
    const bool continuable = Size() > 0 && !mRecord.validator.empty();
    std::fclose(mFile);
    mFile = nullptr;
    if (continuable)
        return;
    DeleteFileA(mPath.c_str());
    DeleteFileA(mRecordPath.c_str());
}
