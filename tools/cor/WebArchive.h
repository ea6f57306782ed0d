#pragma once

#include <string>

#include "CommandLineParser.h"

// The archive that install takes from a web address: fetched into the
// download folder under the file name the address ends in, resuming what an
// earlier attempt brought there.
class WebArchive {
public:
    // Fetches the archive; Path() is "" afterwards when that failed, and
    // ExitStatus() says how (after a message).
    WebArchive(const std::string& address, const ParsedCommandLine& line);
    // Removes the fetched file once it is installed, unless the user keeps it.
    void Installed() const;

    const std::string& Path() const { return mPath; }
    int ExitStatus() const { return mExitStatus; }

private:
    std::string mPath;
    int mExitStatus;
    bool mKeep;
};

// Where install keeps what it fetches: "corworks\downloads" in the user's
// local application data; "" (after a message) when it cannot be made.
std::string DownloadFolder();

// Fetches url into path (UTF-8) with the progress bar: CorDownload's status.
int DownloadWithBar(const std::string& url, const std::string& path);

// With --sha256, the SHA-256 of the file at path must be the one given:
// eEXIT_OK, else eEXIT_FAILURE after a message naming both and the archive's
// file name.
int CheckSha256(const ParsedCommandLine& line, const std::string& path, const std::string& name);
