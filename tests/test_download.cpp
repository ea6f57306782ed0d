// DownloadFile against HTTP servers of the test's own on 127.0.0.1 (and a TLS
// server that ctest starts): progress, redirects, errors, large files, and
// downloads that continue the part file a failed one left.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DownloadWithStatus.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "UrlName.h"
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

// What the progress callback saw during the running test.
struct ProgressSeen {
    std::vector<int> percents;
    std::vector<int> tags;
    std::string watchedFile;          // when set, its bytes are kept at every callback
    std::vector<std::string> onDisk;
    LoopbackHttpServer* pacer = nullptr; // told of every piece, to release the next
};

// The progress callback is a plain function pointer and gets no object of the test, so it reaches
// the running test's record through this pointer. The Download fixture sets it; RecordProgress
// must not run while it is null.
ProgressSeen* seen = nullptr;

void RecordProgress(InstallProgress* progress)
{
    seen->percents.push_back(progress->percent);
    seen->tags.push_back(progress->context);
    if (!seen->watchedFile.empty())
        seen->onDisk.push_back(ReadFileBytes(seen->watchedFile));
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

class Download : public testing::Test {
protected:
    Download() : mFolder("download") { seen = &mSeen; }
    ~Download() override { seen = nullptr; }

    std::string Target() const { return mFolder / "file.bin"; }
    std::string Part() const { return Target() + ".part"; }
    std::string ResumeFile() const { return Target() + ".part.resume"; }
    int Fetch(const std::string& path, InstallProgressCallback callback = RecordProgress, int tag = 0)
    {
        return DownloadFile(mServer.Url(path).c_str(), Target().c_str(), callback, tag);
    }
    // Downloads with an observer that keeps every report, releases the
    // server's next piece, and asks to stop once stopAfter reports came.
    int Observe(const std::string& path, size_t stopAfter = 0)
    {
        const WorkObserver observer = [this, stopAfter](const WorkProgress& progress) {
            mReports.push_back(progress);
            mServer.PieceTaken();
            return stopAfter == 0 || mReports.size() < stopAfter;
        };
        return DownloadWithObserver(mServer.Url(path).c_str(), Target().c_str(), observer, nullptr);
    }
    // Serves file cut after 500 bytes and downloads it: the download fails,
    // and the target keeps what it held.
    void CutAtHalf(HttpResource& file)
    {
        file.closeAfter = 500;
        mServer.Serve(file);
        EXPECT_EQ(CURLE_PARTIAL_FILE, Fetch(file.path));
        EXPECT_EQ("older content", ReadFileBytes(Target()));
        file.closeAfter = -1;
    }

    LoopbackHttpServer mServer;
    ScratchFolder mFolder;
    ProgressSeen mSeen;
    std::vector<WorkProgress> mReports;
};

// One field (done or total) of every report.
std::vector<long long> Each(const std::vector<WorkProgress>& reports, long long WorkProgress::*field)
{
    std::vector<long long> values;
    for (const WorkProgress& report : reports)
        values.push_back(report.*field);
    return values;
}

bool AllDownloading(const std::vector<WorkProgress>& reports)
{
    return std::all_of(reports.begin(), reports.end(),
                       [](const WorkProgress& report) { return report.phase == WorkPhase::kDownloading; });
}

struct PacedCase {
    const char* name;
    bool announceSize;  // Content-Length in the answers to HEAD and GET
    long long headSize; // -1: as announceSize says
    int headStatus;     // 0: 200
    std::vector<long long> pieces;
    int tag;
    std::vector<int> percents;
    std::vector<long long> totals; // what an observer hears as the whole size
};

void PrintTo(const PacedCase& paced, std::ostream* out)
{
    *out << paced.name;
}

class PacedDownload : public Download, public testing::WithParamInterface<PacedCase> {
protected:
    // The file of 1000 bytes, served as the case says.
    HttpResource PacedFile()
    {
        HttpResource file = Resource("/file.bin", 1000);
        file.announceSize = GetParam().announceSize;
        file.headSize = GetParam().headSize;
        file.headStatus = GetParam().headStatus;
        file.pieces = GetParam().pieces;
        mServer.Serve(file);
        return file;
    }
};

// The server sends each piece only after the callback saw the one before, so
// that every piece arrives on its own.
TEST_P(PacedDownload, ReportsEachPieceOnceItIsOnDisk)
{
    const PacedCase& paced = GetParam();
    const HttpResource file = PacedFile();
    WriteTextFile(Target(), "older content");
    mSeen.watchedFile = Part();
    mSeen.pacer = &mServer;

    EXPECT_EQ(0, Fetch("/file.bin", RecordProgress, paced.tag));
    EXPECT_EQ(paced.percents, mSeen.percents);
    EXPECT_EQ(std::vector<int>(paced.percents.size(), paced.tag), mSeen.tags);
    std::vector<std::string> prefixes;
    long long received = 0;
    for (long long piece : paced.pieces)
        prefixes.push_back(file.Body(received += piece));
    EXPECT_EQ(prefixes, mSeen.onDisk) << "every byte is on disk, in the part file, before its callback";
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    EXPECT_EQ((Requests{"HEAD /file.bin", "GET /file.bin"}), mServer.Requests());
}

TEST_P(PacedDownload, TellsAnObserverTheBytesAndTheWholeSize)
{
    const PacedCase& paced = GetParam();
    const HttpResource file = PacedFile();

    EXPECT_EQ(0, Observe("/file.bin"));
    std::vector<long long> done;
    long long received = 0;
    for (long long piece : paced.pieces)
        done.push_back(received += piece);
    EXPECT_EQ(done, Each(mReports, &WorkProgress::done));
    EXPECT_EQ(paced.totals, Each(mReports, &WorkProgress::total));
    EXPECT_TRUE(AllDownloading(mReports));
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
}

const std::vector<long long> kThousand = {1000, 1000, 1000};
const std::vector<long long> kUnknown = {-1, -1, -1};

INSTANTIATE_TEST_SUITE_P(
    Pieces, PacedDownload,
    testing::Values(
        PacedCase{"ThreeOfAThousand", true, -1, 0, {300, 300, 400}, 7, {30, 60, 100}, kThousand},
        PacedCase{"ShareRoundsUp", true, -1, 0, {333, 667}, -12345, {34, 100}, {1000, 1000}},
        PacedCase{"NoContentLength", false, -1, 0, {300, 300, 400}, 0x7fffffff, {0, 0, 0}, kUnknown},
        PacedCase{"SizeZeroAnnounced", false, 0, 0, {300, 300, 400}, 0, {0, 0, 0}, kUnknown},
        PacedCase{"MoreThanAnnounced", false, 500, 0, {300, 300, 400}, 1, {60, 100, 100}, {500, 600, 1000}},
        // The transfer's own length is the size, whatever the first request said.
        PacedCase{"TransferLengthOverProbe", true, 500, 0, {300, 300, 400}, 2, {30, 60, 100}, kThousand},
        // A server that refuses HEAD announces the length of its error page.
        PacedCase{"HeadRefusedTransferTellsLength", true, 20, 501, {300, 300, 400}, 3, {30, 60, 100}, kThousand},
        PacedCase{"HeadRefusedNoLength", false, 20, 501, {300, 300, 400}, 4, {0, 0, 0}, kUnknown}),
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

// The values of header name in the GETs the server saw from request first on.
std::vector<std::string> GetHeaders(const LoopbackHttpServer& server, const std::string& name, size_t first)
{
    const Requests requests = server.Requests();
    const std::vector<std::string> values = server.RequestHeaders(name);
    std::vector<std::string> found;
    for (size_t i = first; i < requests.size(); ++i)
        if (requests[i].compare(0, 4, "GET ") == 0)
            found.push_back(values[i]);
    return found;
}

const char kLastModified[] = "Tue, 01 Oct 2024 10:00:00 GMT";

struct ResumeCase {
    const char* name;
    std::function<void(HttpResource&)> serve;  // the file of 1000 bytes, first cut at half
    std::function<void(HttpResource&)> change; // the file as the second download finds it
    bool keepsPart;                            // the first download leaves a part to continue
    std::vector<std::string> ranges;           // Range and If-Range of the second download's GETs
    std::vector<std::string> ifRanges;
    bool continues; // the second download appends to the part
};

void PrintTo(const ResumeCase& resume, std::ostream* out)
{
    *out << resume.name;
}

class ResumedDownload : public Download, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumedDownload, EndsWithTheWholeFile)
{
    const ResumeCase& resume = GetParam();
    WriteTextFile(Target(), "older content");
    HttpResource file = Resource("/file.bin", 1000);
    resume.serve(file);
    CutAtHalf(file);
    if (resume.keepsPart) {
        EXPECT_EQ((std::vector<std::string>{"file.bin", "file.bin.part", "file.bin.part.resume"}),
                  NamesIn(mFolder.Path()));
        EXPECT_TRUE(file.Body(500) == ReadFileBytes(Part()));
    } else {
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path())) << "a part no one can continue";
    }

    resume.change(file);
    file.pieces = {200, 800}; // the answer's first 200 bytes come on their own
    mServer.Serve(file);
    const size_t before = mServer.Requests().size();
    EXPECT_EQ(0, Observe(file.path));
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target())) << "the file differs from what was served";
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    EXPECT_EQ(resume.ranges, GetHeaders(mServer, "Range", before));
    EXPECT_EQ(resume.ifRanges, GetHeaders(mServer, "If-Range", before));

    ASSERT_FALSE(mReports.empty());
    const std::vector<long long> done = Each(mReports, &WorkProgress::done);
    EXPECT_TRUE(std::adjacent_find(done.begin(), done.end(), std::greater_equal<long long>()) == done.end())
        << "the bytes grow with every report";
    EXPECT_EQ(resume.continues ? 700 : 200, done.front()) << "the resumed bytes count";
    EXPECT_EQ(file.size, done.back());
    EXPECT_EQ(std::vector<long long>(done.size(), file.size), Each(mReports, &WorkProgress::total));
}

void RangesAndETag(HttpResource& file)
{
    file.servesRanges = true;
    file.etag = "\"v1\"";
}

void Unchanged(HttpResource&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumedDownload,
    testing::Values(
        ResumeCase{"ContinuesAfterETag", RangesAndETag, Unchanged, true, {"bytes=500-"}, {"\"v1\""}, true},
        ResumeCase{"ContinuesAfterLastModified",
                   [](HttpResource& file) {
                       file.servesRanges = true;
                       file.lastModified = kLastModified;
                   },
                   Unchanged, true, {"bytes=500-"}, {kLastModified}, true},
        // A weak ETag may not stand in If-Range: the date does.
        ResumeCase{"WeakETagGivesWayToLastModified",
                   [](HttpResource& file) {
                       file.servesRanges = true;
                       file.etag = "W/\"v1\"";
                       file.lastModified = kLastModified;
                   },
                   Unchanged, true, {"bytes=500-"}, {kLastModified}, true},
        ResumeCase{"ChangedFileStartsOver", RangesAndETag,
                   [](HttpResource& file) {
                       file.etag = "\"v2\"";
                       file.content = "changed";
                   },
                   true, {"bytes=500-"}, {"\"v1\""}, false},
        ResumeCase{"ServerWithoutRangesStartsOver",
                   [](HttpResource& file) { file.etag = "\"v1\""; }, Unchanged, true, {"bytes=500-"},
                   {"\"v1\""}, false},
        // 416: the part is longer than the file now is.
        ResumeCase{"ShrunkFileStartsOver", RangesAndETag, [](HttpResource& file) { file.size = 400; }, true,
                   {"bytes=500-", ""}, {"\"v1\"", ""}, false},
        ResumeCase{"OtherUrlStartsOver", RangesAndETag,
                   [](HttpResource& file) {
                       file.path = "/other.bin";
                       file.content = "other";
                   },
                   true, {""}, {""}, false},
        ResumeCase{"NoValidatorKeepsNoPart",
                   [](HttpResource& file) {
                       file.servesRanges = true;
                       file.etag = "W/\"v1\"";
                   },
                   Unchanged, false, {""}, {""}, false}),
    [](const testing::TestParamInfo<ResumeCase>& param) { return std::string(param.param.name); });

// An error answer to the resuming request writes nothing: the part and its
// record wait for the next download.
TEST_F(ResumedDownload, ErrorAnswerKeepsThePartForLater)
{
    WriteTextFile(Target(), "older content");
    HttpResource file = Resource("/file.bin", 1000);
    RangesAndETag(file);
    CutAtHalf(file);
    const std::string record = ReadFileBytes(ResumeFile());
    HttpResource failing = file;
    failing.status = 503;
    mServer.Serve(failing);

    EXPECT_EQ(CURLE_HTTP_RETURNED_ERROR, Fetch(file.path));
    EXPECT_EQ("older content", ReadFileBytes(Target()));
    EXPECT_TRUE(file.Body(500) == ReadFileBytes(Part()));
    EXPECT_EQ(record, ReadFileBytes(ResumeFile()));

    mServer.Serve(file);
    EXPECT_EQ(0, Fetch(file.path));
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target()));
    EXPECT_EQ(std::vector<std::string>{"bytes=500-"}, GetHeaders(mServer, "Range", mServer.Requests().size() - 1));
}

struct LyingCase {
    const char* name;
    // The file of 1000 bytes (ranges, an ETag) as a first download finds it,
    // cut at half; null: no first download.
    std::function<void(HttpResource&)> first;
    std::function<void(HttpResource&)> lie; // the file as the download under test finds it
    int code;
    bool replaces;      // the target becomes the whole file the server now has
    long long partLeft; // the bytes of that file left for a later download; 0 for no part
    std::vector<std::string> ranges; // Range of the GETs of the download under test
};

void PrintTo(const LyingCase& lying, std::ostream* out)
{
    *out << lying.name;
}

class LyingServer : public Download, public testing::WithParamInterface<LyingCase> {};

// A server that sends less than it announced, or the tail of another file,
// never gets its bytes into the target: the download fails and keeps what
// arrived for a later one, or starts over and ends with the whole file.
TEST_P(LyingServer, DownloadEndsWholeOrLeavesTheTarget)
{
    const LyingCase& lying = GetParam();
    WriteTextFile(Target(), "older content");
    HttpResource file = Resource("/file.bin", 1000);
    RangesAndETag(file);
    if (lying.first) {
        lying.first(file);
        CutAtHalf(file);
    }
    lying.lie(file);
    mServer.Serve(file);
    const size_t before = mServer.Requests().size();
    EXPECT_EQ(lying.code, Fetch(file.path));
    EXPECT_EQ(lying.ranges, GetHeaders(mServer, "Range", before));
    if (lying.replaces)
        EXPECT_TRUE(file.Body() == ReadFileBytes(Target())) << "the file differs from what was served";
    else
        EXPECT_EQ("older content", ReadFileBytes(Target()));
    if (lying.partLeft == 0) {
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
        return;
    }
    EXPECT_TRUE(file.Body(lying.partLeft) == ReadFileBytes(Part()));

    // The same server keeping its word: the next download continues the part.
    file.closeAfter = -1;
    file.announceSize = true;
    file.headSize = -1;
    file.servesRanges = true;
    mServer.Serve(file);
    const size_t later = mServer.Requests().size();
    EXPECT_EQ(0, Fetch(file.path));
    EXPECT_EQ(std::vector<std::string>{"bytes=" + std::to_string(lying.partLeft) + "-"},
              GetHeaders(mServer, "Range", later));
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target())) << "the file differs from what was served";
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
}

// The file as it changed on the server, which sends the rest of it for any
// If-Range.
void ChangedIgnoringIfRange(HttpResource& file)
{
    file.content = "changed";
    file.ignoresIfRange = true;
}

// The HEAD answer tells 1000 bytes; the GET's answer tells no length and
// closes after closeAfter bytes of its body.
void ShortOfTheHeadLength(HttpResource& file, long long closeAfter)
{
    file.announceSize = false;
    file.headSize = 1000;
    file.closeAfter = closeAfter;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LyingServer,
    testing::Values(
        LyingCase{"BodyShortOfTheHeadLength", nullptr, [](HttpResource& file) { ShortOfTheHeadLength(file, 500); },
                  CURLE_PARTIAL_FILE, false, 500, {""}},
        LyingCase{"BodyShortOfItsContentLength", nullptr, [](HttpResource& file) { file.closeAfter = 500; },
                  CURLE_PARTIAL_FILE, false, 500, {""}},
        LyingCase{"RangeShortOfItsContentRange", Unchanged,
                  [](HttpResource& file) {
                      file.announceSize = false;
                      file.closeAfter = 200;
                  },
                  CURLE_PARTIAL_FILE, false, 700, {"bytes=500-"}},
        LyingCase{"RangeOfAnotherETag", Unchanged,
                  [](HttpResource& file) {
                      ChangedIgnoringIfRange(file);
                      file.etag = "\"v2\"";
                  },
                  0, true, 0, {"bytes=500-", ""}},
        LyingCase{"RangeOfAnotherLastModified",
                  [](HttpResource& file) {
                      file.etag.clear();
                      file.lastModified = kLastModified;
                  },
                  [](HttpResource& file) {
                      ChangedIgnoringIfRange(file);
                      file.lastModified = "Wed, 02 Oct 2024 10:00:00 GMT";
                  },
                  0, true, 0, {"bytes=500-", ""}},
        LyingCase{"RangeWithoutValidator", Unchanged,
                  [](HttpResource& file) {
                      ChangedIgnoringIfRange(file);
                      file.etag = "\"v2\"";
                      file.rangesWithoutValidators = true;
                  },
                  0, true, 0, {"bytes=500-", ""}},
        LyingCase{"WholeFileForARange", Unchanged,
                  [](HttpResource& file) {
                      file.servesRanges = false;
                      file.content = "changed";
                      file.etag = "\"v2\"";
                  },
                  0, true, 0, {"bytes=500-"}},
        LyingCase{"WholeFileForARangeShortOfTheHeadLength", Unchanged,
                  [](HttpResource& file) {
                      file.servesRanges = false;
                      file.content = "changed";
                      file.etag = "\"v2\"";
                      ShortOfTheHeadLength(file, 300);
                  },
                  CURLE_PARTIAL_FILE, false, 300, {"bytes=500-"}}),
    [](const testing::TestParamInfo<LyingCase>& param) { return std::string(param.param.name); });

// The part of a file the server no longer has goes as soon as a range of
// another file shows that: also when the whole file then fails to come.
TEST_F(Download, RangeOfAnotherFileDiscardsThePart)
{
    const ShortDownloadLimits limits(1);
    WriteTextFile(Target(), "older content");
    HttpResource file = Resource("/file.bin", 1000);
    RangesAndETag(file);
    CutAtHalf(file);
    ChangedIgnoringIfRange(file);
    file.etag = "\"v2\"";
    file.answeredRequests = 4; // the HEAD and GET of each download; the GET of the whole file stalls
    mServer.Serve(file);

    EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, Fetch(file.path));
    EXPECT_EQ((Requests{"HEAD /file.bin", "GET /file.bin", "HEAD /file.bin", "GET /file.bin", "GET /file.bin"}),
              mServer.Requests());
    EXPECT_EQ("older content", ReadFileBytes(Target()));
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
}

// An observer that asks to stop ends the download with COR_CANCELLED after
// the piece it heard of; the next download continues from there.
TEST_F(Download, StoppedDownloadKeepsItsPartForTheNext)
{
    WriteTextFile(Target(), "older content");
    HttpResource file = Resource("/file.bin", 1000);
    RangesAndETag(file);
    file.pieces = {300, 300, 400};
    mServer.Serve(file);

    EXPECT_EQ(COR_CANCELLED, Observe(file.path, 1));
    EXPECT_EQ(COR_CANCELLED, CorLastStatus(nullptr));
    EXPECT_EQ(std::vector<long long>{300}, Each(mReports, &WorkProgress::done));
    EXPECT_EQ(std::vector<long long>{1000}, Each(mReports, &WorkProgress::total));
    EXPECT_EQ("older content", ReadFileBytes(Target()));
    EXPECT_TRUE(file.Body(300) == ReadFileBytes(Part()));
    EXPECT_TRUE(PathExists(ResumeFile()));

    file.pieces = {300, 400}; // of the 700 bytes that are missing
    mServer.Serve(file);
    mSeen.pacer = &mServer;
    EXPECT_EQ(0, Fetch(file.path));
    EXPECT_EQ(0, CorLastStatus(nullptr));
    EXPECT_EQ((std::vector<int>{60, 100}), mSeen.percents) << "the percent counts the kept bytes";
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target()));
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    EXPECT_EQ(std::vector<std::string>{"bytes=300-"}, GetHeaders(mServer, "Range", 2));
}

// A second download of the same target, on a thread of its own, while the
// first is half-way: it is refused before it asks the server anything.
struct Overlap {
    std::string secondUrl;
    std::string target;
    LoopbackHttpServer* pacer = nullptr;
    int secondResult = -99;
    int secondCause = -99;
    std::string partBefore;
    std::string partAfter;
    std::string targetAfter;
};

// Serves RunSecondDownloadOnce as seen serves RecordProgress.
Overlap* overlap = nullptr;

void RunSecondDownloadOnce(InstallProgress*)
{
    if (overlap->secondResult == -99) {
        overlap->partBefore = ReadFileBytes(overlap->target + ".part");
        std::thread([] {
            overlap->secondResult = DownloadFile(overlap->secondUrl.c_str(), overlap->target.c_str(), nullptr, 0);
            overlap->secondCause = CorLastStatus(nullptr);
        }).join();
        overlap->partAfter = ReadFileBytes(overlap->target + ".part");
        overlap->targetAfter = ReadFileBytes(overlap->target);
    }
    overlap->pacer->PieceTaken();
}

TEST_F(Download, SecondDownloadOfABusyTargetIsRefused)
{
    HttpResource first = Resource("/first.bin", 1000);
    first.content = "first";
    first.pieces = {500, 500};
    mServer.Serve(first);
    LoopbackHttpServer otherServer;
    HttpResource second = Resource("/second.bin", 1000);
    second.content = "second";
    otherServer.Serve(second);
    WriteTextFile(Target(), "older content");
    Overlap seenOverlap;
    seenOverlap.secondUrl = otherServer.Url(second.path);
    seenOverlap.target = Target();
    seenOverlap.pacer = &mServer;
    overlap = &seenOverlap;

    EXPECT_EQ(0, Fetch(first.path, RunSecondDownloadOnce));
    overlap = nullptr;
    EXPECT_EQ(COR_TARGET_BUSY, seenOverlap.secondResult);
    EXPECT_EQ(COR_TARGET_BUSY, seenOverlap.secondCause) << "CorLastStatus on the refused download's thread";
    EXPECT_TRUE(otherServer.Requests().empty());
    EXPECT_TRUE(first.Body(500) == seenOverlap.partBefore);
    EXPECT_TRUE(seenOverlap.partBefore == seenOverlap.partAfter) << "the refused download wrote into the part";
    EXPECT_EQ("older content", seenOverlap.targetAfter);
    EXPECT_TRUE(first.Body() == ReadFileBytes(Target())) << "the first download was mixed with the second";
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, NamesIn(mFolder.Path()));
    EXPECT_EQ(0, CorLastStatus(nullptr)) << "the first download's thread has a cause of its own";
}

TEST_F(Download, MissingOutputFolderStopsBeforeTheTransfer)
{
    mServer.Serve(Resource("/file.bin", 1000));
    const std::string target = mFolder / "missing\\file.bin";
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), target.c_str(), RecordProgress, 0));
    EXPECT_FALSE(PathExists(mFolder / "missing"));
    EXPECT_TRUE(mServer.Requests().empty());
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

// The SHA-256 that an install checks an archive by, against the standard's
// examples; a given digest is taken in either letter case.
TEST(Sha256, MatchesTheStandardsExamples)
{
    ScratchFolder folder("sha256");
    WriteTextFile(folder / "empty", "");
    WriteTextFile(folder / "abc", "abc");
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", FileSha256(folder / "empty"));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", FileSha256(folder / "abc"));
    EXPECT_EQ("", FileSha256(folder / "missing"));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
              NormalisedSha256("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    for (const char* wrong : {"", "ba78", "zz7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad0"})
        EXPECT_EQ("", NormalisedSha256(wrong)) << wrong;
}

// An address names its file by the last segment of its path; an address
// that would name a file elsewhere, or none, names nothing.
TEST(WebAddress, NamesThePlainFileItEndsIn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.com/maps/hl2-pack.7z", "hl2-pack.7z"},
        {"HTTPS://example.com/dl/hl1-crossfire%20pack.zip?mirror=3#top", "hl1-crossfire pack.zip"},
        {"http://example.com/a%2F..%2F..%2Fevil.7z", ""},
        {"http://example.com/a%5Cevil.7z", ""},
        {"http://example.com/dir/", ""},
        {"http://example.com/get?file=hl1-a.7z", "get"},
        {"http://example.com/maps/..", ""},
        {"http://example.com", ""},
        {"http://example.com/con.7z", ""},
        {"http://example.com/caf%C3%A9.7z", ""},
        {"http://example.com/x%3A.7z", ""},
        {"http://example.com/100%.7z", "100%.7z"},
        {"ftp://example.com/a.7z", ""},
        {"C:\\downloads\\a.7z", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, FileNameFromWebAddress(c.first)) << c.first;
}

} // namespace
