// The process environment as the command-line check sees it.
#include <windows.h>

#include "CommandLine.h"

namespace {

// A variable set to the empty text is still defined.
bool IsDefinedInEnvironment(const std::string& name)
{
    char value[1];
    SetLastError(ERROR_SUCCESS);
    return GetEnvironmentVariableA(name.c_str(), value, sizeof value) > 0 ||
           GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

} // namespace

bool IsCommandLineSafe(const std::string& text)
{
    return IsCommandLineSafe(text, IsDefinedInEnvironment);
}
