#pragma once

// Line indexes within a five-line map record.
enum {
    kRecordPathLine = 0,
    kRecordPlayedLine = 1,
    kRecordRatingLine = 2,
    kRecordLineCount = 5
};

// What the value of RewriteMapRecords points to.
enum {
    kRecordValueText = 1,  // a NUL-terminated string, written unchanged
    kRecordValueNumber = 2 // an int, written in decimal
};

// Writes the whole records of a record file's line list back to filesPath,
// with the line lineIndex of every record whose path line contains mapName
// (case-sensitive) replaced by value. Lines after the last whole record are
// dropped. The file is replaced in one step, never left half-written.
// 0 done (also when nothing matched); -1 nothing to write or a bad argument;
// -2 the file could not be written (it is then unchanged).
int RewriteMapRecords(char** lines, int count, const char* filesPath, const char* mapName, int lineIndex,
                      const void* value, int kind);
