#include "WebArchive.h"

#include <windows.h>

#include <cstdlib>

#include "Console.h"
#include "FailureWords.h"
#include "FileDigest.h"
#include "Files.h"
#include "ProgressBar.h"
#include "TextCodes.h"
#include "UrlName.h"
#include "corworks.h"

std::string DownloadFolder()
{
    const wchar_t* appData = _wgetenv(L"LOCALAPPDATA");
    std::string folder;
    if (appData && *appData)
        folder = JoinPath(JoinPath(Utf8FromWide(appData), "corworks"), "downloads");
    if (folder.empty() || !MakeFolders(folder)) {
        Fail("cannot make the download folder " + folder);
        return "";
    }
    return folder;
}

int DownloadWithBar(const std::string& url, const std::string& path)
{
    ProgressBar bar;
    CorDownloadOptions options = {};
    options.size = sizeof options;
    options.url = url.c_str();
    options.path = path.c_str();
    options.progress = ProgressBar::OnProgress;
    options.context = &bar;
    return CorDownload(&options);
}

namespace {

// With a SHA-256 to check, the download lands in a file of its own, which
// takes the archive's name only once its sum is right: a wrong download
// never replaces an archive kept from before, nor is that one removed.
std::string FetchedPath(const ParsedCommandLine& line, const std::string& path)
{
    return line.Has("sha256") ? path + ".unchecked" : path;
}

bool PutInPlace(const std::string& fetched, const std::string& path)
{
    return fetched == path || MoveFileExW(WideFromUtf8(fetched).c_str(), WideFromUtf8(path).c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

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
    const std::string path = JoinPath(folder, name);
    const std::string fetched = FetchedPath(line, path);
    const int result = DownloadWithBar(address, fetched);
    if (result != COR_OK) {
        mExitStatus = FailedDownload(result, address, fetched);
        return;
    }
    if ((mExitStatus = CheckSha256(line, fetched, name)) != eEXIT_OK) {
        // A wrong file must not be taken for a whole one next time.
        RemoveFile(fetched);
        return;
    }
    if (!PutInPlace(fetched, path)) {
        mExitStatus = Fail("cannot put " + fetched + " in place of " + path + ": is that file open?");
        return;
    }
    mPath = path;
}

void WebArchive::Installed() const
{
    if (!mKeep)
        RemoveFile(mPath);
}

int CheckSha256(const ParsedCommandLine& line, const std::string& path, const std::string& name)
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
        return Fail("the SHA-256 of " + name + " is " + actual + ", not the " + expected +
                    " given: nothing was installed");
    return eEXIT_OK;
}
