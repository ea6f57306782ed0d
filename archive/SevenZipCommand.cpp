#include "SevenZipCommand.h"

#include <cstring>

#include "CorOSServices.h"

namespace {

const char kSevenZipCommandLine[] = "cmd /c 7zr.exe ";

} // namespace

SevenZipCommand::SevenZipCommand(const char* command) : arguments(command), loggedArguments(command) {}

SevenZipCommand& SevenZipCommand::AddArgument(const std::string& text)
{
    arguments += " " + text;
    loggedArguments += " " + text;
    return *this;
}

SevenZipCommand& SevenZipCommand::AddQuoted(const std::string& text)
{
    return AddArgument("\"" + text + "\"");
}

SevenZipCommand& SevenZipCommand::AddPassword(const char* password)
{
    if (!password || !*password)
        return AddArgument("\"-p\"");
    refused = refused || std::strchr(password, '"') != nullptr;
    carriesSecret = true;
    arguments += " \"-p" + std::string(password) + "\"";
    loggedArguments += " \"-p***\"";
    return *this;
}

int SevenZipCommand::Run() const
{
    if (refused)
        return -1;
    return RunSevenZip(arguments, 1, carriesSecret ? &loggedArguments : nullptr);
}

int RunSevenZip(const std::string& arguments, int wait, const std::string* loggedArguments)
{
    std::string commandLine = kSevenZipCommandLine + arguments;
    if (!loggedArguments)
        return CorOSServices::RunCommand(&commandLine[0], wait);
    const std::string logged = kSevenZipCommandLine + *loggedArguments;
    return CorOSServices::RunCommand(&commandLine[0], wait, logged.c_str());
}
