#pragma once

#include <string>

#include "CommandLineParser.h"

// Where install keeps what it fetches: "corworks\downloads" in the user's
// local application data; "" (after a message) when it cannot be made.
std::string DownloadFolder();

// Fetches url into path (UTF-8) with the progress bar and the command
// line's --log: CorDownload's status.
int DownloadWithBar(const std::string& url, const std::string& path, const ParsedCommandLine& line);
