#pragma once

#include <string>

#include "CallProgress.h"
#include "Utf8Boundary.h"
#include "corworks.h"

// One download of a call of the second family: url into path (ANSI),
// reporting to progress. COR_OK, COR_TARGET_BUSY, COR_CANCELLED,
// COR_HTTP_ERROR (the subject is the HTTP status), COR_DOWNLOAD_FAILED (the
// subject is libcurl's words), COR_NOT_WRITTEN (the subject is path).
int CallDownload(const char* url, const AnsiText& path, const CallProgress& progress);

// The SHA-256 that utf8Sha256 names (null: none), lower-cased into sha256:
// COR_OK, or COR_MISSING_ARGUMENT with the subject "sha256" when it is no
// 64 hex digits.
int ReadCallSha256(const char* utf8Sha256, std::string& sha256);

// With a SHA-256 given (not ""), the file at path (ANSI) must have it:
// COR_OK; COR_NO_SUCH_FILE when it cannot be read; COR_SHA256_MISMATCH,
// the subject being the file's own sum.
int CheckCallSha256(const std::string& sha256, const AnsiText& path);

// The archive of the options' address (an http:// or https:// address)
// downloaded into their download folder, made when missing, under the file
// name the address ends in; path receives where (ANSI). With sha256 (not
// "") the download arrives beside that name and takes it only once its sum
// is right: a wrong download never replaces an archive kept from before.
// COR_OK, COR_MISSING_ARGUMENT (no download folder), COR_ADDRESS_NAMES_NO_FILE,
// COR_NOT_IN_CODE_PAGE, the statuses of CallDownload and CheckCallSha256.
int DownloadCallArchive(const CorInstallOptions& options, const std::string& sha256, AnsiText& path);
