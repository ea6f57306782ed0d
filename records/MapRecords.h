#pragma once

#include <string>
#include <string_view>

#include "corworks.h"

// Line indexes within a five-line map record.
enum {
    kRecordPathLine = 0,
    kRecordPlayedLine = 1,
    kRecordRatingLine = 2,
    kRecordLineCount = COR_RECORD_LINE_COUNT
};

// True when the file name of pathLine (after its last backslash) is mapName,
// or mapName with ".bsp"; ASCII letters in any case. "crossfire1" names
// crossfire1.bsp, not crossfire10.bsp, and an empty name names nothing.
bool NamesMap(std::string_view pathLine, std::string_view mapName);

// What the value of RewriteMapRecords points to.
enum {
    kRecordValueText = 1,  // a NUL-terminated string, written unchanged
    kRecordValueNumber = 2 // an int, written in decimal
};

// Replaces the line lineIndex of every whole five-line record of the record
// file filesPath whose path line names the map mapName (its file name is
// mapName, with or without ".bsp", in any letter case) by value; the first
// record, the installation's folder, is never changed.
// Works on the file's bytes: every byte outside the replaced lines stays as
// it was (long lines, CR-only breaks, NULs, lines after the last whole
// record), and a file where nothing matched is not written at all. The file
// is replaced in one step, never left half-written.
// 0 done (also when nothing matched); -1 a bad argument or no record file;
// -2 the file could not be written (it is then unchanged).
int RewriteMapRecords(const char* filesPath, const char* mapName, int lineIndex, const void* value, int kind);

// The byte work of RewriteMapRecords: the record file's bytes with the line
// lineIndex (below kRecordLineCount) of every matching record replaced by
// replacement, into rewritten. False when no record matched; rewritten is
// then left alone.
bool RewriteMapRecordLines(const std::string& bytes, const char* mapName, int lineIndex,
                           const std::string& replacement, std::string& rewritten);
