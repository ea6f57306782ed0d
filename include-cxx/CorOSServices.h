#pragma once

// C++ for MinGW only: corworks.dll exports these members with mingw-w64's
// C++ names, which no other compiler or language can call; they use the C
// interface of corworks.h.

#include "CorExport.h"

// Results of the string and path operations. SplitBySeparator has no
// eTEXT_NULL_OUTPUT: a null output is one more null argument there.
enum eCOR_TEXT_RESULT {
    eTEXT_DONE = 0,
    eTEXT_NULL_ARGUMENT = -1,
    eTEXT_NULL_OUTPUT = -2
};

// Results of CorOSServices::CopyFileA.
enum eCOR_COPY_RESULT {
    eCOPY_DONE = 0,
    eCOPY_NULL_ARGUMENT = -1,
    eCOPY_SOURCE_NOT_OPENED = -2,
    eCOPY_TARGET_NOT_OPENED = -3,
    eCOPY_INCOMPLETE = -4
};

// CorOSServices::RunCommand and Mkdir return the command's exit code, or this
// when it never started.
enum eCOR_RUN_RESULT {
    eRUN_NOT_STARTED = -1
};

// Every string returned here (or stored through an output pointer) is released
// with FreeCorInstalledFile, except GetTempFolder's, which the class keeps.
class CorOSServices {
public:
    // One of eCOR_TEXT_RESULT.
    COR_API static int SplitBySeparator(const char* text, char separator, char** first, char** second);
    COR_API static int SplitPath(const char* path, char** folder, char** file);
    COR_API static int SplitFileFromExtension(const char* name, char** stem, char** extension);

    // The separator is not doubled when first already ends with it.
    COR_API static int AppendWithSeparator(const char* first, const char* second, char separator, char** out);
    COR_API static int MakePath(const char* folder, const char* name, char** out);
    COR_API static int AppendFileToExtension(const char* stem, const char* extension, char** out);

    COR_API static char* GetTempFolder();
    // Null unless name is one plain folder name (see IsPlainFolderName).
    COR_API static char* GetInstallDataFolder(const char* name);
    COR_API static void CleanData();

    COR_API static int Mkdir(const char* folder);
    // loggedText stands in the install log for a command line that carries a
    // password. A "cmd /c" line runs the cmd.exe of the system folder, never
    // one of the current folder; one longer than cmd takes (8,191
    // characters) is not started.
    COR_API static int RunCommand(char* commandLine, int wait, const char* loggedText = nullptr);
    // On eCOPY_INCOMPLETE the target holds part of the source.
    COR_API static int CopyFileA(const char* source, const char* target);

    COR_API static void GetFileDates(char* path, char* created, char* accessed, char* written);
    COR_API static void GetDateTimeNow(char* buffer);
    COR_API static void SetFileDatesToNow(char* path, char which);

private:
    static char* szTempFolder;
    static char* szInstallDataFolder;
};
