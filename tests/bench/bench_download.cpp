// Times DownloadFile (callback set, every piece flushed before its callback)
// against the same libcurl writing to a file without flushing or callback,
// for 50 MB and 500 MB from a loopback server, and prints both throughputs
// and their ratio; beside them the Linux curl of the machine on the same
// server (its own figure, to /dev/null), when there is one.
#include <curl/curl.h>
#include <windows.h>

#include <algorithm>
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

// The same transfer, with the same receive buffer, without the size request,
// the flushes and the callback.
int PlainLibcurlDownload(const std::string& url, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return -1;
    CURL* transfer = curl_easy_init();
    curl_easy_setopt(transfer, CURLOPT_URL, url.c_str());
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, WriteUnflushed);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(transfer, CURLOPT_BUFFERSIZE, 512L * 1024);
    const int result = curl_easy_perform(transfer);
    curl_easy_cleanup(transfer);
    std::fclose(file);
    return result;
}

// Linux curl, started through Wine, which neither waits for a Unix program
// nor learns its exit code: the shell moves curl's report into place once
// curl ended. The report is curl's own count of bytes and seconds, so the
// start of the shell is not counted. 0 when no report came.
double NativeCurlMegabytesPerSecond(const std::string& url)
{
    const std::string report = "/tmp/cor-bench-download-" + std::to_string(GetCurrentProcessId());
    std::string windowsReport = "Z:" + report;
    std::replace(windowsReport.begin(), windowsReport.end(), '/', '\\');
    std::string line = "sh -c \"curl -s -o /dev/null -w '%{size_download} %{time_total}' '" + url + "' > " + report +
                       ".part && mv " + report + ".part " + report + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA("Z:\\bin\\sh", &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int waited = 0; waited < 120000 && GetFileAttributesA(windowsReport.c_str()) == INVALID_FILE_ATTRIBUTES;
         waited += 20)
        Sleep(20);
    double bytes = 0;
    double seconds = 0;
    if (FILE* file = std::fopen(windowsReport.c_str(), "r")) {
        if (std::fscanf(file, "%lf %lf", &bytes, &seconds) != 2)
            seconds = 0;
        std::fclose(file);
    }
    DeleteFileA(windowsReport.c_str());
    return seconds > 0 ? bytes / 1e6 / seconds : 0;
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

    std::printf("%-8s %18s %16s %8s %16s\n", "MB", "DownloadFile MB/s", "plain curl MB/s", "ratio",
                "Linux curl MB/s");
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
        const double native = NativeCurlMegabytesPerSecond(url);
        std::printf("%-8lld %18.1f %16.1f %8.3f %16.1f\n", megabytes, megabytes / flushed, megabytes / plain,
                    plain / flushed, native);
        DeleteFileA(target.c_str());
    }
    RemoveTree(base);
    return 0;
}
