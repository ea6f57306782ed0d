#pragma once

#include <string>
#include <vector>

#include "CommandLineParser.h"

// The commands of cor.exe: their arguments, options and help texts.
const std::vector<CommandSyntax>& CorCommandSyntaxes();

// What cor writes on standard error for words that do not fit: "cor: " and
// the error, then for a mistyped word one line pointing at the help, for
// any other error an empty line and the usage.
std::string UsageErrorText(const std::vector<CommandSyntax>& syntaxes, const ParsedCommandLine& line);
