#pragma once

#include <string>

// Writes line to the install log (when the front end set one): what an
// install decided that no command shows.
void LogInstallNote(const std::string& line);
