#include <string>
#include <vector>

#include "Console.h"
#include "CorCommands.h"
#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "ProgramPaths.h"
#include "corworks.h"

std::string UserFor(const ParsedCommandLine& line)
{
    if (line.Has("user"))
        return line.Option("user");
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    std::string first;
    // storeprefs hands out its names and the array with new[].
    for (int i = 0; i < count; ++i) {
        std::string user = TakeOwnedString(users[i]);
        if (i == 0)
            first = user;
    }
    delete[] users;
    return first;
}

int FailWithoutUser()
{
    return Fail("Steam lists no user here; name one with --user");
}

bool IsSevenZipMissing()
{
    return HelperProgramPath("7zr.exe").empty();
}

int FailWithoutSevenZip()
{
    return Fail("7-Zip (7zr.exe) was not found beside cor.exe or on PATH");
}

const char* ModTypeName(int modType)
{
    static const char* const kNames[] = {"nothing recognised", "map",           "map pack",   "mod",
                                         "bundle",             "pack of archives", "GoldSrc mod"};
    return modType >= 0 && modType < 7 ? kNames[modType] : "unknown";
}

std::string TakeLibraryText(char* text)
{
    std::string value = text ? text : "";
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return value;
}

std::vector<std::string> TakeLibraryLines(char** lines)
{
    std::vector<std::string> values;
    for (char** line = lines; line && *line; ++line)
        values.push_back(TakeLibraryText(*line));
    FreeCorInstalledFile(reinterpret_cast<void**>(&lines));
    return values;
}
