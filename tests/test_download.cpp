// DownloadFile against HTTP servers of the test's own on 127.0.0.1 (and a TLS
// server that ctest starts): progress, redirects, errors and large files.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FolderTree.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

using Requests = std::vector<std::string>;

// The names of the items in folder.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const FolderItem& item : ListFolder(folder))
        names.push_back(item.name);
    // Sorted, so that the tests can compare whole lists whatever order the folder was read in.
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the one file in folder that is not named besides; "" unless
// there is exactly one.
std::string OtherFileBytes(const std::string& folder, const std::string& besides)
{
    std::vector<std::string> names = NamesIn(folder);
    // What stays after this is the file still being received. If two or more others remain, the
    // result is "", just as with none, so a stray extra file also shows up as a mismatch.
    names.erase(std::remove(names.begin(), names.end(), besides), names.end());
    return names.size() == 1 ? ReadFileBytes(folder + "\\" + names[0]) : std::string();
}

// What the progress callback saw during the running test.
struct ProgressSeen {
    std::vector<int> percents;
    std::vector<int> tags;
    std::string watchedFolder;        // when set, the file being received there is kept at every callback
    std::vector<std::string> onDisk;
    LoopbackHttpServer* pacer = nullptr; // told of every piece, to release the next
};

// The progress callback is a plain function pointer and gets no object of the test, so it reaches
// the running test's record through this pointer. The Download fixture sets it; RecordProgress
// must not run while it is null.
ProgressSeen* seen = nullptr;

// The disk is looked at before the pacer is told. PieceTaken comes last, so what is kept in onDisk
// belongs to this callback's piece and not to the one it releases.
void RecordProgress(InstallProgress* progress)
{
    seen->percents.push_back(progress->percent);
    seen->tags.push_back(progress->context);
    if (!seen->watchedFolder.empty())
        seen->onDisk.push_back(OtherFileBytes(seen->watchedFolder, "file.bin"));
    if (seen->pacer)
        seen->pacer->PieceTaken();
}

// Fields not named here keep their defaults; tests change them on the returned object before they
// hand it to Serve.
HttpResource Resource(const std::string& path, long long size)
{
    HttpResource resource;
    resource.path = path;
    resource.size = size;
    return resource;
}

// Gives a test its own server, empty folder and progress record. The record is hooked up in the
// constructor body, when the members exist, and unhooked before they are destroyed, so the global
// pointer does not outlive mSeen.
class Download : public testing::Test {
protected:
    Download() : mFolder("download") { seen = &mSeen; }
    ~Download() override { seen = nullptr; }

    std::string Target() const { return mFolder / "file.bin"; }
    // The tag is handed to DownloadFile and must come back as the context of the progress reports.
    // A caller that passes another callback gets nothing recorded in mSeen.
    int Fetch(const std::string& path, InstallProgressCallback callback = RecordProgress, int tag = 0)
    {
        return DownloadFile(mServer.Url(path).c_str(), Target().c_str(), callback, tag);
    }

    LoopbackHttpServer mServer;
    ScratchFolder mFolder;
    ProgressSeen mSeen;
};

// One way of sending the same 1000 bytes. The list percents holds one expected report for each
// entry of pieces, so both must have the same length.
struct PacedCase {
    const char* name;
    bool announceSize;
    long long headSize; // -1: the true size
    std::vector<long long> pieces;
    int tag;
    std::vector<int> percents;
};

class PacedDownload : public Download, public testing::WithParamInterface<PacedCase> {};

// The server sends each piece only after the callback saw the one before, so
// that every piece arrives on its own.
TEST_P(PacedDownload, ReportsEachPieceOnceItIsOnDisk)
{
    const PacedCase& paced = GetParam();
    HttpResource file = Resource("/file.bin", 1000);
    file.announceSize = paced.announceSize;
    file.headSize = paced.headSize;
    file.pieces = paced.pieces;
    mServer.Serve(file);
    // The target exists beforehand, so the test also proves that a finished download replaces it.
    WriteTextFile(Target(), "older content");
    mSeen.watchedFolder = mFolder.Path();
    mSeen.pacer = &mServer;

    EXPECT_EQ(0, Fetch("/file.bin", RecordProgress, paced.tag));
    EXPECT_EQ(paced.percents, mSeen.percents);
    // One tag per report: a case with three pieces and tag 7 expects {7, 7, 7}.
    EXPECT_EQ(std::vector<int>(paced.percents.size(), paced.tag), mSeen.tags);
    // Builds the growing beginnings of the body that must be on disk at each callback: pieces of
    // 300, 300 and 400 give the first 300, 600 and 1000 bytes.
    std::vector<std::string> prefixes;
    long long received = 0;
    for (long long piece : paced.pieces)
        prefixes.push_back(file.Body(received += piece));
    EXPECT_EQ(prefixes, mSeen.onDisk) << "every byte is on disk, beside the target, before its callback";
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
    // The file that received the pieces is gone after success, leaving the target alone in the
    // folder.
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    // The size is asked for with HEAD before the body is fetched, which is why the announced size
    // can differ from what arrives.
    EXPECT_EQ((Requests{"HEAD /file.bin", "GET /file.bin"}), mServer.Requests());
}

// A percentage is the share of the announced size, rounded up: 333 of 1000 bytes is 33.3 and
// reports 34. It stops at 100: with 500 announced, 300 bytes give 60, while 600 and 1000 would
// give 120 and 200. Without a size, or with a size of zero, there is nothing to divide by and
// every report is 0. The tags include a negative number and the largest int, to show that they
// pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PacedDownload,
    testing::Values(PacedCase{"ThreeOfAThousand", true, -1, {300, 300, 400}, 7, {30, 60, 100}},
                    PacedCase{"ShareRoundsUp", true, -1, {333, 667}, -12345, {34, 100}},
                    PacedCase{"NoContentLength", false, -1, {300, 300, 400}, 0x7fffffff, {0, 0, 0}},
                    PacedCase{"SizeZeroAnnounced", true, 0, {300, 300, 400}, 0, {0, 0, 0}},
                    PacedCase{"MoreThanAnnounced", true, 500, {300, 300, 400}, 1, {60, 100, 100}}),
    [](const testing::TestParamInfo<PacedCase>& param) { return std::string(param.param.name); });

TEST_F(Download, FollowsRedirectsForTheSizeAndTheBody)
{
    // The redirecting answer has a size of 0. Had the percentages been based on it, they would
    // have stayed at 0 instead of ending at 100.
    HttpResource moved = Resource("/old.bin", 0);
    moved.status = 302;
    moved.redirectTo = "/new.bin";
    const HttpResource file = Resource("/new.bin", 100000);
    mServer.Serve(moved);
    mServer.Serve(file);

    EXPECT_EQ(0, Fetch("/old.bin"));
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
    ASSERT_FALSE(mSeen.percents.empty());
    EXPECT_EQ(100, mSeen.percents.back()) << "the size came through the redirect";
    // Both requests start from the old address and follow the redirect on their own; the address
    // found by HEAD is not reused for GET.
    EXPECT_EQ((Requests{"HEAD /old.bin", "HEAD /new.bin", "GET /old.bin", "GET /new.bin"}), mServer.Requests());
}

TEST_F(Download, WorksWithoutCallback)
{
    const HttpResource file = Resource("/file.bin", 100000);
    mServer.Serve(file);
    EXPECT_EQ(0, Fetch("/file.bin", nullptr));
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
}

// A percentage worked out as bytes times 100 in a signed 32-bit int would overflow from 21,474,837
// bytes on, and 50,000,000 bytes make 5,000,000,000, beyond unsigned 32 bits as well. A wrapped
// value would show as a negative or falling percentage.
TEST_F(Download, FiftyMegabytesCountUpWithoutWrapping)
{
    const HttpResource file = Resource("/big.bin", 50000000);
    mServer.Serve(file);
    EXPECT_EQ(0, Fetch("/big.bin"));
    // An ASSERT, because front and back below need a list that is not empty. More than 100 reports
    // also mean that some percentages repeat, which is_sorted allows.
    ASSERT_GT(mSeen.percents.size(), 100u);
    EXPECT_TRUE(std::is_sorted(mSeen.percents.begin(), mSeen.percents.end()));
    EXPECT_GE(mSeen.percents.front(), 0);
    EXPECT_EQ(100, mSeen.percents.back());
    // Compared with == inside EXPECT_TRUE so that a failure does not print two bodies of 50 MB.
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target())) << "the file differs from what was served";
}

// Shortens the time limits of DownloadFile for one scope, so that stalling
// servers end a test in seconds.
class ShortDownloadLimits {
public:
    explicit ShortDownloadLimits(int seconds)
    {
        SetEnvironmentVariableA("COR_TEST_DOWNLOAD_SECONDS", std::to_string(seconds).c_str());
    }
    // A null value removes the variable, so later tests run with the normal limits. A value set
    // before the scope is not restored.
    ~ShortDownloadLimits() { SetEnvironmentVariableA("COR_TEST_DOWNLOAD_SECONDS", nullptr); }
    // A copy would remove the variable when it is destroyed, while the first object is still in
    // scope.
    ShortDownloadLimits(const ShortDownloadLimits&) = delete;
    ShortDownloadLimits& operator=(const ShortDownloadLimits&) = delete;
};

// The parameters are made before a fixture exists, so a case cannot hold a URL. It holds a
// function instead, which the test calls with its own server.
struct FailureCase {
    const char* name;
    int code;
    // Serves what fails and gives the URL to fetch.
    std::function<std::string(LoopbackHttpServer& server)> prepare;
};

// GoogleTest finds this overload when it prints a parameter; otherwise it would show the raw bytes
// of the struct.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class FailedDownload : public Download, public testing::WithParamInterface<FailureCase> {};

// Whatever goes wrong, the call ends with libcurl's code and the file that
// was there before stays byte for byte; nothing of the transfer is left.
TEST_P(FailedDownload, EndsWithLibcurlsCodeAndLeavesThePreviousFile)
{
    // Two seconds are enough for the loopback answers and keep the cases that expect a time-out
    // short.
    const ShortDownloadLimits limits(2);
    WriteTextFile(Target(), "older content");
    const std::string url = GetParam().prepare(mServer);
    EXPECT_EQ(GetParam().code, DownloadFile(url.c_str(), Target().c_str(), RecordProgress, 0));
    EXPECT_EQ("older content", ReadFileBytes(Target()));
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    // The bound is 2 * (1 + 10) = 22: HEAD and GET, each with its first request and up to 10
    // redirected ones.
    EXPECT_LE(mServer.Requests().size(), 22u) << "at most 10 redirects for each of the two requests";
}

void RedirectTo(HttpResource& resource, const std::string& to)
{
    resource.status = 302;
    resource.redirectTo = to;
}

// Serves /file.bin of 1000 bytes, changed as given, and gives its URL.
std::function<std::string(LoopbackHttpServer&)> Serving(const std::function<void(HttpResource&)>& change)
{
    // The change is captured by value because the returned function is stored in the parameter
    // list and runs long after the argument of Serving is gone.
    return [change](LoopbackHttpServer& server) {
        HttpResource file = Resource("/file.bin", 1000);
        change(file);
        server.Serve(file);
        return server.Url(file.path);
    };
}

// answeredRequests picks the request that stalls: with 0 the HEAD gets no answer, with 1 the HEAD
// is answered and the GET waits.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedDownload,
    testing::Values(
        FailureCase{"NotFound", CURLE_HTTP_RETURNED_ERROR,
                    [](LoopbackHttpServer& server) { return server.Url("/file.bin"); }},
        FailureCase{"RefusedConnection", CURLE_COULDNT_CONNECT,
                    [](LoopbackHttpServer&) {
                        return "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/file.bin";
                    }},
        FailureCase{"ClosedHalfWay", CURLE_PARTIAL_FILE, Serving([](HttpResource& file) { file.closeAfter = 500; })},
        FailureCase{"NeverAnswers", CURLE_OPERATION_TIMEDOUT,
                    Serving([](HttpResource& file) { file.answeredRequests = 0; })},
        FailureCase{"StallsAfterTheFirstAnswer", CURLE_OPERATION_TIMEDOUT,
                    Serving([](HttpResource& file) { file.answeredRequests = 1; })},
        FailureCase{"Trickles", CURLE_OPERATION_TIMEDOUT, Serving([](HttpResource& file) {
                        file.size = 40;
                        file.trickleMs = 500;
                    })},
        FailureCase{"RedirectLoop", CURLE_TOO_MANY_REDIRECTS, Serving([](HttpResource& file) {
                        RedirectTo(file, "/file.bin");
                        // More than the 22 requests the test allows, so that the loop ends at the
                        // redirect limit and not in a time-out.
                        file.answeredRequests = 30;
                    })},
        FailureCase{"RedirectToAnotherScheme", CURLE_UNSUPPORTED_PROTOCOL,
                    Serving([](HttpResource& file) { RedirectTo(file, "ftp://127.0.0.1/file.bin"); })},
        FailureCase{"RedirectToHttpsOnAPlainPort", CURLE_OPERATION_TIMEDOUT,
                    [](LoopbackHttpServer& server) {
                        const std::string plain = server.Url("/file.bin");
                        return Serving([&](HttpResource& file) { RedirectTo(file, "https" + plain.substr(4)); })(
                            server);
                    }}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(Download, FailedDownloadLeavesAnAbsentTargetAbsent)
{
    EXPECT_EQ(CURLE_HTTP_RETURNED_ERROR, Fetch("/missing.bin"));
    EXPECT_EQ(std::vector<std::string>{}, NamesIn(mFolder.Path()));
    // An error status is not reported as progress, even if its answer has a body.
    EXPECT_TRUE(mSeen.percents.empty());
}

// The second download runs to its end from the first one's progress
// callback, while the first is half-way: each writes a file of its own, so
// the target holds first the whole second file, then the whole first one.
struct Overlap {
    std::string secondUrl;
    std::string target;
    LoopbackHttpServer* pacer = nullptr;
    // Means that the second download has not run yet. It differs from 0, from -1 and from
    // libcurl's codes, which are not negative.
    int secondResult = -99;
    std::string targetAfterSecond;
};

// Serves RunSecondDownloadOnce as seen serves RecordProgress.
Overlap* overlap = nullptr;

void RunSecondDownloadOnce(InstallProgress*)
{
    // The callback runs for both pieces of the first download, but the second download must run at
    // the first one only. It gets no callback of its own, so it does not come back here.
    if (overlap->secondResult == -99) {
        overlap->secondResult = DownloadFile(overlap->secondUrl.c_str(), overlap->target.c_str(), nullptr, 0);
        // Read at once, because the first download replaces the target when it ends.
        overlap->targetAfterSecond = ReadFileBytes(overlap->target);
    }
    // Needed at every call, also when no download was started: the server holds back the next
    // piece until it is told.
    overlap->pacer->PieceTaken();
}

TEST_F(Download, TwoDownloadsToOnePathEachLeaveAWholeFile)
{
    HttpResource first = Resource("/first.bin", 1000);
    // The two bodies must differ, or a mixed file could not be told from a whole one.
    first.content = "first";
    first.pieces = {500, 500};
    mServer.Serve(first);
    // The second download gets a server of its own, since mServer is still in the middle of
    // sending the first body.
    LoopbackHttpServer otherServer;
    HttpResource second = Resource("/second.bin", 1000);
    second.content = "second";
    otherServer.Serve(second);
    Overlap seenOverlap;
    seenOverlap.secondUrl = otherServer.Url(second.path);
    seenOverlap.target = Target();
    seenOverlap.pacer = &mServer;
    overlap = &seenOverlap;

    EXPECT_EQ(0, Fetch(first.path, RunSecondDownloadOnce));
    // seenOverlap is a local variable, so the pointer is cleared before it can dangle.
    overlap = nullptr;
    EXPECT_EQ(0, seenOverlap.secondResult);
    EXPECT_TRUE(second.Body() == seenOverlap.targetAfterSecond) << "the second download was mixed with the first";
    EXPECT_TRUE(first.Body() == ReadFileBytes(Target())) << "the first download was mixed with the second";
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
}

TEST_F(Download, MissingOutputFolderStopsBeforeTheTransfer)
{
    mServer.Serve(Resource("/file.bin", 1000));
    const std::string target = mFolder / "missing\\file.bin";
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), target.c_str(), RecordProgress, 0));
    EXPECT_FALSE(PathExists(mFolder / "missing"));
    // The output file is opened between the two requests: the size has been asked for, but no body
    // is fetched that could not be stored. The result is -1, which is not one of libcurl's codes.
    EXPECT_EQ(Requests{"HEAD /file.bin"}, mServer.Requests());
    EXPECT_TRUE(mSeen.percents.empty());
}

TEST_F(Download, MissingArgumentsFetchNothing)
{
    mServer.Serve(Resource("/file.bin", 1000));
    EXPECT_EQ(-1, DownloadFile(nullptr, Target().c_str(), RecordProgress, 0));
    EXPECT_EQ(-1, DownloadFile("", Target().c_str(), RecordProgress, 0));
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), nullptr, RecordProgress, 0));
    // 300 characters in the name alone exceed MAX_PATH, which is 260. Like the null and empty
    // arguments, this is refused before the first request.
    const std::string overlong = mFolder / std::string(300, 'f');
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), overlong.c_str(), RecordProgress, 0));
    EXPECT_FALSE(PathExists(Target()));
    EXPECT_TRUE(mServer.Requests().empty());
}

// Windows' Schannel checks the server's certificate during the handshake;
// Wine's accepts any certificate, so there the check cannot be seen.
bool SchannelChecksCertificates()
{
    // Wine's ntdll exports this function and Windows' does not. The module is loaded in every
    // process, so the handle needs no LoadLibrary.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr;
}

// ctest starts the TLS server (tls-server.sh), which serves the files of its
// folder, and names the file that holds its port; "" when there is none.
std::string TlsServerFolder()
{
    const char* portFile = std::getenv("COR_TLS_PORT_FILE");
    if (!portFile)
        return "";
    // Wine maps drive Z: to the Unix root, so /tmp/tls/port becomes Z:\tmp\tls\port and the folder
    // returned is Z:\tmp\tls. A variable that names a file not there counts as no server.
    std::string windowsPath = std::string("Z:") + portFile;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    return PathExists(windowsPath) ? windowsPath.substr(0, windowsPath.find_last_of('\\')) : "";
}

std::string TlsServerUrl(const std::string& folder, const std::string& path)
{
    // The port file must be called "port". atoi stops at the line end that may follow the number.
    return "https://localhost:" + std::to_string(std::atoi(ReadFileBytes(folder + "\\port").c_str())) + path;
}

TEST_F(Download, UntrustedCertificateFailsTheTransfer)
{
    const std::string folder = TlsServerFolder();
    if (folder.empty())
        GTEST_SKIP() << "no TLS server: run this test through ctest, with openssl";
    // This test and FetchesOverHttps ask opposite questions here, so with a TLS server present one
    // of them runs and the other is skipped.
    if (!SchannelChecksCertificates())
        GTEST_SKIP() << "Wine's Schannel does not check server certificates";
    const std::string url = TlsServerUrl(folder, "/file.bin");
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, DownloadFile(url.c_str(), Target().c_str(), RecordProgress, 0));
    EXPECT_FALSE(PathExists(Target()));
    EXPECT_TRUE(mSeen.percents.empty());
}

TEST_F(Download, FetchesOverHttps)
{
    const std::string folder = TlsServerFolder();
    if (folder.empty())
        GTEST_SKIP() << "no TLS server: run this test through ctest, with openssl";
    if (SchannelChecksCertificates())
        GTEST_SKIP() << "the test server's certificate is trusted nowhere";
    const std::string url = TlsServerUrl(folder, "/file.bin");
    EXPECT_EQ(0, DownloadFile(url.c_str(), Target().c_str(), RecordProgress, 0));
    const std::string served = ReadFileBytes(folder + "\\file.bin");
    // A served file that is missing or nearly empty would make the comparison below prove little.
    EXPECT_LT(1000u, served.size());
    EXPECT_TRUE(served == ReadFileBytes(Target())) << "the file differs from what was served";
    ASSERT_FALSE(mSeen.percents.empty());
    EXPECT_EQ(100, mSeen.percents.back()) << "the size came from the first request";
}

} // namespace
