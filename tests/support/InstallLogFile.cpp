/*
 * Makes a new file the library's install log for the object's lifetime. The destructor detaches it
 * before closing, and Text flushes first so that buffered lines are read too.
 */
#include "InstallLogFile.h"

#include <algorithm>

#include "TestFiles.h"
#include "corworks.h"

InstallLogFile::InstallLogFile(const std::string& path) : mPath(path), mFile(std::fopen(path.c_str(), "w"))
{
    SetCorInstallLogFilePtr(mFile);
}

InstallLogFile::~InstallLogFile()
{
    SetCorInstallLogFilePtr(nullptr);
    std::fclose(mFile);
}

std::string InstallLogFile::Text()
{
    std::fflush(mFile);
    std::string text = ReadFileBytes(mPath);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}
