#pragma once

#include <stddef.h>

#include <initializer_list>
#include <string>

// The longest path, in characters without the terminating NUL, that the
// command interpreter's copy, xcopy and rmdir handle (MAX_PATH less one).
constexpr size_t kMaxPathLength = 259;

// True when name is stored by Windows exactly as written, as one file or
// folder name: not empty, none of the characters < > : " / \ | ? * or a
// control character, no trailing dot or blank (Windows drops those, so
// "hl2." names the folder hl2), and no device name such as CON, NUL or COM1,
// with or without an extension. "." and ".." fail the trailing-dot rule.
bool IsWindowsFileName(const char* name, size_t length);

// True when name can stand as one folder below another: a Windows file name
// as above. Names that come from outside (user names, installed names) must
// pass it before they become paths.
bool IsPlainFolderName(const char* name);

// True when no text is longer than kMaxPathLength. Every name and path that
// an export is handed becomes part of a path and of command lines, and a
// longer one can make neither (cmd takes at most 8,191 characters, and some
// children crash on more): the export refuses it before anything runs. Null
// texts pass; each export has its own rule for those.
bool FitsPathLength(std::initializer_list<const char*> texts);

// True for a map name that may stand in a console command and a key-value
// file as it is: ASCII letters, digits, "_-.()[]" and blanks, not beginning
// with a blank. Others ("x;quit", "%TEMP%", a double quote, a control
// character, letters outside ASCII) would turn a chapter configuration into
// other commands or break the titles file.
bool IsPlainMapName(const char* name);

// The name a map goes by: its file name without the ".bsp" ending, in any
// letter case ("coolmap.BSP" gives "coolmap", ".bsp" gives ""). A name with
// another ending stays whole.
std::string MapNameOf(const std::string& fileName);
