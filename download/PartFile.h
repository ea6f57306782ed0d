#pragma once

#include <stdio.h>

#include <string>

#include "ResumeRecord.h"

// The file that a download writes into, "<target>.part" beside the target
// (so that the final move stays on one volume), with its resume record in
// "<target>.part.resume". The part is held open without sharing for write
// for the whole download: a second download of the same target is refused
// instead of mixing its bytes in. A part that stays after a failed download
// is continued by the next download of the same URL.
class PartFile {
public:
    enum class Opening { kOpened, kBusy, kFailed };

    explicit PartFile(const std::string& target);
    // Closes the part as Close does.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // kBusy when another download holds the part; kFailed when it cannot be
    // made, or when the target is a folder or read-only: nothing could
    // replace it. Touches no file unless opened.
    Opening Open();
    // Open for appending, positioned at the end.
    FILE* File() const { return mFile; }
    // The bytes in the part that a download of url can continue from; 0 when
    // it holds none or they came from another URL or an answer without
    // validator.
    long long ResumableFrom(const std::string& url);
    const ResumeRecord& Record() const { return mRecord; }
    // Empties the part for an answer that brings the whole file, and keeps
    // record for it. False when the part cannot be emptied.
    bool StartOver(const ResumeRecord& record);
    // Puts everything written on disk: a crash after the move below must
    // leave the whole new file. False when a flush fails.
    bool PutOnDisk();
    // Closes the part and moves it over the target; its record goes. False
    // when it cannot: the part and its record stay, the target too.
    bool ReplaceTarget();
    // Closes the part. One that holds nothing that a later download could
    // continue goes, with its record.
    void Close();

private:
    long long Size();

    std::string mTarget;
    std::string mPath;
    std::string mRecordPath;
    FILE* mFile = nullptr;
    ResumeRecord mRecord;
};
