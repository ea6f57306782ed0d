#include "WebArchive.h"

#include <windows.h>

#include "Console.h"
#include "DownloadWithStatus.h"
#include "FailureWords.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "PathText.h"
#include "ProgressBar.h"
#include "UrlName.h"

std::string DownloadFolder()
{
    char appData[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", appData, sizeof appData);
    std::string folder;
    if (length > 0 && length < sizeof appData)
        folder = JoinPath(JoinPath(appData, "corworks").c_str(), "downloads");
    if (folder.empty() || !MakeOwnFolders(folder)) {
        Fail("cannot make the download folder " + folder);
        return "";
    }
    return folder;
}

WebArchive::WebArchive(const std::string& address, const ParsedCommandLine& line)
    : mExitStatus(eEXIT_FAILURE), mKeep(line.Has("keep-download"))
{
    const std::string name = FileNameFromWebAddress(address);
    if (name.empty()) {
        Fail("install: " + address + " ends in no plain file name (ASCII, no / \\ : * ? \" < > |): fetch it with "
             "cor download <url> <file>, then install the file");
        return;
    }
    const std::string folder = DownloadFolder();
    if (folder.empty())
        return;
    const std::string path = JoinPath(folder.c_str(), name.c_str());
    long httpStatus = 0;
    int result;
    {
        ProgressBar bar;
        result = DownloadWithObserver(address.c_str(), path.c_str(), bar.Observer(), &httpStatus);
    }
    if (result != 0) {
        mExitStatus = FailedDownload(result, httpStatus, address, path);
        return;
    }
    if ((mExitStatus = CheckSha256(line, path)) != eEXIT_OK) {
        // A wrong file must not be taken for a whole one next time.
        DeleteFileA(path.c_str());
        return;
    }
    mPath = path;
}

void WebArchive::Installed() const
{
    if (!mKeep)
        DeleteFileA(mPath.c_str());
}

int CheckSha256(const ParsedCommandLine& line, const std::string& path)
{
    if (!line.Has("sha256"))
        return eEXIT_OK;
    const std::string expected = NormalisedSha256(line.Option("sha256"));
    const std::string actual = FileSha256(path);
    if (expected.empty())
        return Fail("--sha256 takes 64 hex digits, not " + line.Option("sha256"));
    if (actual.empty())
        return Fail("cannot read " + path + " to check its SHA-256");
    if (actual != expected)
        return Fail("the SHA-256 of " + FileNameOf(path.c_str()) + " is " + actual + ", not the " + expected +
                    " given: nothing was installed");
    return eEXIT_OK;
}
