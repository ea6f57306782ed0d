#pragma once

#include "CorExport.h"

// The library's doorway to the operating system: string and path handling,
// the temporary and install-data folders, child processes, file dates and
// copies. Every string returned here (or stored through an output pointer) is
// released with FreeCorInstalledFile, except the result of GetTempFolder,
// which belongs to the class.
class COR_API CorOSServices {
public:
    static int SplitBySeparator(const char* text, char separator, char** first, char** second);
    static int SplitPath(const char* path, char** folder, char** file);
    static int SplitFileFromExtension(const char* name, char** stem, char** extension);

    // Joins first and second with the separator, which is left out when first
    // already ends with it. An empty first gives a plain copy of second.
    static int AppendWithSeparator(const char* first, const char* second, char separator, char** out);
    static int MakePath(const char* folder, const char* name, char** out);
    static int AppendFileToExtension(const char* stem, const char* extension, char** out);

    static char* GetTempFolder();
    // Null unless name is one plain folder name (see IsPlainFolderName).
    static char* GetInstallDataFolder(const char* name);
    static void CleanData();

    static int Mkdir(const char* folder);
    // Runs a command line without a window; waits for its end when wait is
    // non-zero. The install log receives loggedText in place of the command
    // line when it is given, so that a command carrying a password can be
    // logged with the password masked.
    static int RunCommand(char* commandLine, int wait, const char* loggedText = nullptr);
    // 0 done, -1 a null argument, -2 source not opened, -3 target not
    // opened, -4 a read or write failed (the target is then incomplete).
    static int CopyFileA(const char* source, const char* target);

    static void GetFileDates(char* path, char* created, char* accessed, char* written);
    static void GetDateTimeNow(char* buffer);
    static void SetFileDatesToNow(char* path, char which);

private:
    static char* szTempFolder;
    static char* szInstallDataFolder;
};
