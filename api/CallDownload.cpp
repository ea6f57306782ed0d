/*
 * Downloads files and checks them against a SHA-256, turning the results into the second family's
 * statuses. DownloadCallArchive joins the steps for an install from a web address: it takes the
 * file name from the address, makes the folder, downloads, checks the sum and only then moves the
 * file to its final name. The sum must have passed through ReadCallSha256 first, and "" means that
 * none is checked.
 */
#include "CallDownload.h"

#include <curl/curl.h>
#include <windows.h>

#include "DownloadWithStatus.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "UrlName.h"
#include "Utf8Boundary.h"
#include "corworks.h"

int CallDownload(const char* url, const AnsiText& path, const CallProgress& progress)
{
    long httpStatus = 0;
    const int result = DownloadWithObserver(url, path.c_str(), progress.Observer(), &httpStatus);
    if (result == COR_OK)
        return result;
    // These two are the library's own statuses and not curl codes, so they are returned before the
    // curl cases below.
    if (result == COR_TARGET_BUSY || result == COR_CANCELLED) {
        InnerCauseInUtf8();
        return result;
    }
    // This is a positive curl code too, so it must be tested before the general case. A 404 would
    // otherwise be reported as COR_DOWNLOAD_FAILED, without its number.
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        SetStatusDetail(COR_HTTP_ERROR, std::to_string(httpStatus));
        return COR_HTTP_ERROR;
    }
    if (result > 0) {
        SetStatusDetail(COR_DOWNLOAD_FAILED, curl_easy_strerror(static_cast<CURLcode>(result)));
        return COR_DOWNLOAD_FAILED;
    }
    // The part could not be made or could not replace the file.
    SetCallStatus(COR_NOT_WRITTEN, AnsiToUtf8(path));
    return COR_NOT_WRITTEN;
}

int ReadCallSha256(const char* utf8Sha256, std::string& sha256)
{
    // Null leaves sha256 untouched, so the caller must pass in an empty string for "no sum".
    if (!utf8Sha256)
        return COR_OK;
    sha256 = NormalisedSha256(utf8Sha256);
    if (sha256.empty()) {
        SetStatusDetail(COR_MISSING_ARGUMENT, "sha256");
        return COR_MISSING_ARGUMENT;
    }
    return COR_OK;
}

int CheckCallSha256(const std::string& sha256, const AnsiText& path)
{
    if (sha256.empty())
        return COR_OK;
    const std::string actual = FileSha256(path.Text());
    if (actual.empty()) {
        SetCallStatus(COR_NO_SUCH_FILE, AnsiToUtf8(path));
        return COR_NO_SUCH_FILE;
    }
    // A plain text comparison, which relies on ReadCallSha256 having lower-cased the expected sum.
    if (actual != sha256) {
        SetStatusDetail(COR_SHA256_MISMATCH, actual);
        return COR_SHA256_MISMATCH;
    }
    return COR_OK;
}

namespace {

bool MoveReplacing(const AnsiText& from, const AnsiText& to)
{
    // Without the replace flag the move would fail whenever an earlier archive has the name.
    // Write-through makes the call wait until the move is on disk.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

int DownloadCallArchive(const CorInstallOptions& options, const std::string& sha256, AnsiText& path)
{
    if (!options.downloadFolder || !*options.downloadFolder) {
        SetStatusDetail(COR_MISSING_ARGUMENT, "downloadFolder");
        return COR_MISSING_ARGUMENT;
    }
    const std::string name = FileNameFromWebAddress(options.archive);
    if (name.empty()) {
        SetStatusDetail(COR_ADDRESS_NAMES_NO_FILE, options.archive);
        return COR_ADDRESS_NAMES_NO_FILE;
    }
    AnsiText folder;
    if (!ArgumentToAnsi(options.downloadFolder, folder))
        return COR_NOT_IN_CODE_PAGE;
    if (!MakeOwnFolders(folder.Text())) {
        SetStatusDetail(COR_NOT_WRITTEN, options.downloadFolder);
        return COR_NOT_WRITTEN;
    }
    // The name is ASCII: no other character names a file of an address.
    path = AnsiText(JoinPath(folder.c_str(), name.c_str()));
    // With a sum, "map.7z" is fetched as "map.7z.unchecked"; without one it goes straight to
    // "map.7z", and the move below is skipped.
    const AnsiText fetched = sha256.empty() ? path : AnsiText(path.Text() + ".unchecked");
    const int status = CallDownload(options.archive, fetched, CallProgress(options.progress, options.context));
    if (status != COR_OK)
        return status;
    const int checked = CheckCallSha256(sha256, fetched);
    if (checked != COR_OK) {
        // A wrong file must not be taken for a whole one next time.
        DeleteFileA(fetched.c_str());
        return checked;
    }
    if (fetched.Text() != path.Text() && !MoveReplacing(fetched, path)) {
        SetCallStatus(COR_NOT_WRITTEN, AnsiToUtf8(path));
        return COR_NOT_WRITTEN;
    }
    return COR_OK;
}
