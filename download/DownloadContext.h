#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "WorkProgress.h"
#include "corworks.h"

// What the transfer of a download needs for every piece that libcurl
// delivers. The byte counts are 64-bit so that files over 2 GB still give
// correct numbers; written counts the bytes of the file, so that a resumed
// download reports the part it already had.
struct DownloadContext {
    FILE* file;
    int64_t written;
    int64_t expected; // the whole size of the file; -1 when unknown
    WorkObserver observer;
    bool cancelled; // the observer asked to stop
};

// written as a share of expected in percent, rounded up and at most 100; 0
// when expected is unknown or 0.
int DownloadPercent(int64_t written, int64_t expected);

// The observer that turns the reports of a download into DownloadFile's
// percent callback, its record carrying tag; an empty one for no callback.
WorkObserver PercentObserver(InstallProgressCallback callback, int tag);

// The flush comes before the report: a front end that opens the file on a
// progress report must find every byte reported. A short count (a failed
// write or flush, or an observer that asked to stop) is how libcurl learns
// to stop with a write error.
size_t WriteDownloadData(const void* data, size_t size, size_t count, DownloadContext* context);
