// The words for the flat exports' statuses, as cor and any front end show them.
#include <gtest/gtest.h>

#include <string>

#include "corworks.h"

namespace {

// A row pairs a status with the name of the function that returned it, where null means that no
// function is named. The expected text is matched as a substring, so two rows can check two parts
// of one message: COR_MISSING_ARGUMENT of InstallArchive must say both "a required argument is
// missing" and "nothing was installed".
struct StatusCase {
    int status;
    const char* function;
    const char* expected; // a part of the text
};

TEST(StatusText, NamesEachStatusOfEachFunction)
{
    const StatusCase cases[] = {
        {COR_OK, "InstallArchive", "done"},
        {COR_OK, nullptr, "done"},
        {COR_MISSING_ARGUMENT, "GetLinesInFile", "a required argument is missing"},
        {COR_MISSING_ARGUMENT, nullptr, "a required argument is missing"},
        {COR_MISSING_ARGUMENT, "InstallArchive", "nothing was installed"},
        {COR_INSTALL_EXTRACT_FAILED, "InstallArchive", "7-Zip could not extract the archive"},
        {COR_RECORD_NOT_WRITTEN, "SetRatingForMap", "could not be rewritten"},
        {COR_MISSING_ARGUMENT, "SetMapAsPlayed", "no record file"},
        {COR_UNINSTALL_NOT_INSTALLED, "UninstallArchive", "no installation of that name"},
        {COR_UNINSTALL_INCOMPLETE, "UninstallArchive", "in use or protected"},
        {COR_DOWNLOAD_HTTP_ERROR, "DownloadFile", "the server answered with an HTTP error"},
        // A status of another function, or of none, is not guessed at.
        {COR_UNINSTALL_INCOMPLETE, "InstallBSP", "unknown status"},
        {COR_INSTALL_EXTRACT_FAILED, nullptr, "unknown status"},
        {COR_DOWNLOAD_HTTP_ERROR, "NoSuchFunction", "unknown status"},
    };
    for (const StatusCase& c : cases) {
        // A null function is spelled out as a word, because adding a null char pointer to a
        // std::string is undefined behaviour.
        SCOPED_TRACE(std::to_string(c.status) + " of " + (c.function ? c.function : "null"));
        const char* text = CorStatusText(c.status, c.function);
        // This must be an ASSERT: the next line builds a std::string from the pointer, which is
        // not allowed for null.
        ASSERT_NE(nullptr, text);
        EXPECT_NE(std::string::npos, std::string(text).find(c.expected)) << text;
    }
}

TEST(StatusText, GivesLibcurlsWordsForItsOtherDownloadCodes)
{
    // Only the fallback text and an empty one are ruled out, so the test does not depend on
    // libcurl's exact wording.
    for (int status : {COR_DOWNLOAD_HOST_NOT_FOUND, COR_DOWNLOAD_NO_CONNECTION, COR_DOWNLOAD_TIMED_OUT}) {
        const std::string text = CorStatusText(status, "DownloadFile");
        EXPECT_NE("unknown status", text) << status;
        EXPECT_FALSE(text.empty()) << status;
    }
    // One side is a std::string, so the contents are compared and not two pointers. Equal words
    // here would mean that distinct codes share one generic message.
    EXPECT_NE(std::string(CorStatusText(COR_DOWNLOAD_HOST_NOT_FOUND, "DownloadFile")),
              CorStatusText(COR_DOWNLOAD_TIMED_OUT, "DownloadFile"));
}

TEST(Version, IsTheHeadersVersion)
{
    // The macros are compiled into this test while the function answers from the library, so a
    // header that does not match the library fails here.
    EXPECT_EQ(CORWORKS_VERSION_NUMBER, CorGetVersion());
    EXPECT_EQ(std::to_string(CORWORKS_VERSION_MAJOR) + "." + std::to_string(CORWORKS_VERSION_MINOR) + "." +
                  std::to_string(CORWORKS_VERSION_PATCH),
              CORWORKS_VERSION_STRING);
}

} // namespace
