/*
 * Sets up a temporary file for one run of 7zr: the constructor only composes the path and creates
 * nothing, Text reads what was written there, and the destructor deletes it.
 */
#include "ScratchOutput.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "CorOSServices.h"
#include "WholeFile.h"

ScratchOutput::ScratchOutput(const char* kind)
{
    // Shared by all objects of the process, so two of the same kind still get different paths.
    static std::atomic<unsigned> counter{0};
    if (const char* temp = CorOSServices::GetTempFolder())
        mPath = std::string(temp) + "\\7zr-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter) + "." + kind;
}

ScratchOutput::~ScratchOutput()
{
    if (!mPath.empty())
        std::remove(mPath.c_str());
}

std::string ScratchOutput::Text() const
{
    std::string text;
    if (!mPath.empty())
        ReadWholeFile(mPath.c_str(), false, text);
    return text;
}
