// Times DownloadFile (callback set, every piece flushed before its callback)
// against the same libcurl writing to a file without flushing or callback,
// for 50 MB and 500 MB from a loopback server, and prints both throughputs
// and their ratio.
#include <curl/curl.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

int lastPercent = 0;

void KeepPercent(InstallProgress* progress)
{
    lastPercent = progress->percent;
}

size_t WriteUnflushed(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// The same transfer without the size request, the flushes and the callback.
int PlainLibcurlDownload(const std::string& url, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return -1;
    CURL* transfer = curl_easy_init();
    curl_easy_setopt(transfer, CURLOPT_URL, url.c_str());
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, WriteUnflushed);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, file);
    const int result = curl_easy_perform(transfer);
    curl_easy_cleanup(transfer);
    std::fclose(file);
    return result;
}

template <typename Work>
double SecondsFor(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_download";
    RemoveTree(base);
    CreateFolder(base);
    const std::string target = base + "\\file.bin";
    curl_global_init(CURL_GLOBAL_ALL);
    LoopbackHttpServer server;

    std::printf("%-8s %16s %16s %8s\n", "MB", "DownloadFile MB/s", "plain curl MB/s", "ratio");
    for (long long megabytes : {50LL, 500LL}) {
        HttpResource file;
        file.path = "/" + std::to_string(megabytes) + ".bin";
        file.size = megabytes * 1000000;
        server.Serve(file);
        const std::string url = server.Url(file.path);
        int result = 0;
        const double flushed = SecondsFor([&] { result = DownloadFile(url.c_str(), target.c_str(), KeepPercent, 0); });
        const double plain = SecondsFor([&] { result |= PlainLibcurlDownload(url, target); });
        if (result != 0 || lastPercent != 100) {
            std::printf("download failed: %d, last percent %d\n", result, lastPercent);
            return 1;
        }
        std::printf("%-8lld %16.1f %16.1f %8.3f\n", megabytes, megabytes / flushed, megabytes / plain, plain / flushed);
        DeleteFileA(target.c_str());
    }
    RemoveTree(base);
    return 0;
}
