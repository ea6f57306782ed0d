// DownloadFile against HTTP servers of the test's own on 127.0.0.1 (and a TLS
// server that ctest starts): progress, redirects, errors and large files.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

using Requests = std::vector<std::string>;

// What the progress callback saw during the running test.
struct ProgressSeen {
    std::vector<int> percents;
    std::vector<int> tags;
    std::string watchedFile;          // when set, its bytes are kept at every callback
    std::vector<std::string> onDisk;
    LoopbackHttpServer* pacer = nullptr; // told of every piece, to release the next
};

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
    int Fetch(const std::string& path, InstallProgressCallback callback = RecordProgress, int tag = 0)
    {
        return DownloadFile(mServer.Url(path).c_str(), Target().c_str(), callback, tag);
    }

    LoopbackHttpServer mServer;
    ScratchFolder mFolder;
    ProgressSeen mSeen;
};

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
    mSeen.watchedFile = Target();
    mSeen.pacer = &mServer;

    EXPECT_EQ(0, Fetch("/file.bin", RecordProgress, paced.tag));
    EXPECT_EQ(paced.percents, mSeen.percents);
    EXPECT_EQ(std::vector<int>(paced.percents.size(), paced.tag), mSeen.tags);
    std::vector<std::string> prefixes;
    long long received = 0;
    for (long long piece : paced.pieces)
        prefixes.push_back(file.Body(received += piece));
    EXPECT_EQ(prefixes, mSeen.onDisk) << "every byte is on disk before its callback";
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
    EXPECT_EQ((Requests{"HEAD /file.bin", "GET /file.bin"}), mServer.Requests());
}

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
    EXPECT_EQ((Requests{"HEAD /old.bin", "HEAD /new.bin", "GET /old.bin", "GET /new.bin"}), mServer.Requests());
}

TEST_F(Download, WorksWithoutCallback)
{
    const HttpResource file = Resource("/file.bin", 100000);
    mServer.Serve(file);
    EXPECT_EQ(0, Fetch("/file.bin", nullptr));
    EXPECT_EQ(file.Body(), ReadFileBytes(Target()));
}

TEST_F(Download, FiftyMegabytesCountUpWithoutWrapping)
{
    const HttpResource file = Resource("/big.bin", 50000000);
    mServer.Serve(file);
    EXPECT_EQ(0, Fetch("/big.bin"));
    ASSERT_GT(mSeen.percents.size(), 100u);
    EXPECT_TRUE(std::is_sorted(mSeen.percents.begin(), mSeen.percents.end()));
    EXPECT_GE(mSeen.percents.front(), 0);
    EXPECT_EQ(100, mSeen.percents.back());
    EXPECT_TRUE(file.Body() == ReadFileBytes(Target())) << "the file differs from what was served";
}

TEST_F(Download, RefusedConnectionGivesLibcurlsCodeAndAnEmptyFile)
{
    WriteTextFile(Target(), "older content");
    const std::string url = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/file.bin";
    EXPECT_EQ(CURLE_COULDNT_CONNECT, DownloadFile(url.c_str(), Target().c_str(), RecordProgress, 0));
    EXPECT_TRUE(PathExists(Target()));
    EXPECT_EQ("", ReadFileBytes(Target()));
    EXPECT_TRUE(mSeen.percents.empty());
}

TEST_F(Download, ErrorAnswerIsNoDownload)
{
    EXPECT_EQ(CURLE_HTTP_RETURNED_ERROR, Fetch("/missing.bin"));
    EXPECT_EQ("", ReadFileBytes(Target())) << "the error page is not taken for the file";
    EXPECT_TRUE(mSeen.percents.empty());
}

TEST_F(Download, MissingOutputFolderStopsBeforeTheTransfer)
{
    mServer.Serve(Resource("/file.bin", 1000));
    const std::string target = mFolder / "missing\\file.bin";
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), target.c_str(), RecordProgress, 0));
    EXPECT_FALSE(PathExists(mFolder / "missing"));
    EXPECT_EQ(Requests{"HEAD /file.bin"}, mServer.Requests());
    EXPECT_TRUE(mSeen.percents.empty());
}

TEST_F(Download, MissingArgumentsFetchNothing)
{
    mServer.Serve(Resource("/file.bin", 1000));
    EXPECT_EQ(-1, DownloadFile(nullptr, Target().c_str(), RecordProgress, 0));
    EXPECT_EQ(-1, DownloadFile("", Target().c_str(), RecordProgress, 0));
    EXPECT_EQ(-1, DownloadFile(mServer.Url("/file.bin").c_str(), nullptr, RecordProgress, 0));
    EXPECT_FALSE(PathExists(Target()));
    EXPECT_TRUE(mServer.Requests().empty());
}

// Windows' Schannel checks the server's certificate during the handshake;
// Wine's accepts any certificate, so there the check cannot be seen.
bool SchannelChecksCertificates()
{
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr;
}

// ctest starts the TLS server (tls-server.sh) and names the file that holds
// its port.
TEST_F(Download, UntrustedCertificateFailsTheTransfer)
{
    const char* portFile = std::getenv("COR_TLS_PORT_FILE");
    if (!portFile)
        GTEST_SKIP() << "COR_TLS_PORT_FILE is not set: run this test through ctest";
    if (!SchannelChecksCertificates())
        GTEST_SKIP() << "Wine's Schannel does not check server certificates";
    std::string windowsPath = std::string("Z:") + portFile;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    const int port = std::atoi(ReadFileBytes(windowsPath).c_str());
    ASSERT_GT(port, 0) << "no port in " << windowsPath;

    const std::string url = "https://localhost:" + std::to_string(port) + "/file.bin";
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, DownloadFile(url.c_str(), Target().c_str(), RecordProgress, 0));
    EXPECT_EQ("", ReadFileBytes(Target()));
    EXPECT_TRUE(mSeen.percents.empty());
}

} // namespace
