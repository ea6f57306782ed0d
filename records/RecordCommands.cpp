/*
 * Lets cmd's dir write the bare names in a folder to a file, and builds paths in the temporary
 * folder.
 */
#include "RecordCommands.h"

#include "CommandLine.h"
#include "CorOSServices.h"

char* GetTempFilePath(const char* name)
{
    char* path = nullptr;
    CorOSServices::MakePath(CorOSServices::GetTempFolder(), name, &path);
    return path;
}

int ListFolderToFile(const char* folder, const char* listPath)
{
    // AddQuoted takes a std::string, which cannot be made from a null pointer, so null stops here.
    if (!folder || !listPath)
        return kCommandRefused;
    return CommandLine("dir /B").AddQuoted(folder).Add(">").AddQuoted(listPath).Run(1);
}
