#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "corworks.h"

// What the transfer of DownloadFile needs for every piece that libcurl
// delivers. The byte counts are 64-bit so that files over 2 GB still give
// correct percentages; the record handed to the callback keeps its layout.
struct DownloadContext {
    FILE* file;
    int* percentTarget; // the percent field of progress below
    int64_t written;
    int64_t expected; // the size the server announced; -1 when it gave none
    InstallProgressCallback callback;
    InstallProgress progress;
};

// written as a share of expected in percent, rounded up and at most 100; 0
// when expected is unknown or 0.
int DownloadPercent(int64_t written, int64_t expected);

// The flush comes before the callback: a front end that opens the file on a
// progress report must find every byte reported. A short count (a failed
// write or flush) is how libcurl learns to stop with a write error.
size_t WriteDownloadData(const void* data, size_t size, size_t count, DownloadContext* context);
