/*
 * Builds a 7zr command line piece by piece, in the order of the calls: the constructor puts the
 * command first, and each Add method returns the object for chaining.
 */
#include "SevenZipCommand.h"

#include "ProgramPaths.h"

SevenZipCommand::SevenZipCommand(const char* command) : mLine(SevenZipLine())
{
    mLine.Add(command);
}

CommandLine SevenZipLine()
{
    return CommandLine::ForProgram(HelperProgramPath("7zr.exe"));
}

SevenZipCommand& SevenZipCommand::AddArgument(const std::string& text)
{
    mLine.Add(text);
    return *this;
}

SevenZipCommand& SevenZipCommand::AddQuoted(const std::string& text, const std::string& prefix)
{
    mLine.AddQuoted(text, prefix);
    return *this;
}

SevenZipCommand& SevenZipCommand::AddPassword(const char* password)
{
    // Null and "" both count as no password.
    if (!password || !*password)
        mLine.Add("\"-p\"");
    else
        mLine.AddSecret(password, "-p");
    return *this;
}
