// corlines: run once after a release that grew the map record, so that old
// record files keep lining up with the new reader.
#include <cstdio>
#include <string>

#include "CorStorePrefs.h"
#include "LineList.h"
#include "RecordLayoutUpgrade.h"
#include "TextFileRewrite.h"
#include "UpgradeRequest.h"
#include "corworks.h"

namespace {

// The line reader stops at a line it cannot hold whole and cuts a line at a
// NUL; a rewrite from what it read would drop every record after that point.
bool LinesHoldWholeFile(const char* path, const char* const* lines, int count)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined == text;
}

bool RewriteInNewLayout(const char* path, const char* const* lines, int count, const UpgradeRequest& request)
{
    const std::string text = UpgradedRecordText(lines, count, request.previousLineCount, request.addedText);
    return RewriteTextFile(path, text.data(), text.size()) == 0;
}

std::string LinesPerRecord(long long count)
{
    return "the layout of " + std::to_string(count) + " lines per map";
}

// Regroups a record file that reads as records of the previous layout and as
// nothing else, replacing it in one step, so that a crash or a full disk
// leaves either the old records or the new ones. A file upgraded before is
// left alone; one that cannot be read whole, is in another layout, or cannot
// be replaced stays as it was. Each left alone is named on standard
// error; false for those that were not upgraded before.
bool UpgradeRecordFile(const char* path, const char* const* lines, int count, const UpgradeRequest& request)
{
    std::string left = "Not upgraded";
    if (LinesHoldWholeFile(path, lines, count))
        switch (FitOfRecordLines(lines, count, request.previousLineCount, request.addedText)) {
        case RecordLayoutFit::kNoRecords:
            return true;
        case RecordLayoutFit::kNewLayout:
            std::fprintf(stderr, "Already in %s, left as it was: %s\n",
                         LinesPerRecord(NewLayoutLineCount(request.previousLineCount, request.addedText)).c_str(), path);
            return true;
        case RecordLayoutFit::kPreviousLayout:
            if (RewriteInNewLayout(path, lines, count, request))
                return true;
            break;
        case RecordLayoutFit::kOtherLayout:
            left = "Not in " + LinesPerRecord(request.previousLineCount);
            break;
        }
    std::fprintf(stderr, "%s, left as it was: %s\n", left.c_str(), path);
    return false;
}

bool UpgradeInstallation(const char* installedName, const char* user, const UpgradeRequest& request)
{
    char** lines = nullptr;
    char* filesPath = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(installedName, &lines, nullptr, &filesPath, user);
    const bool upgraded = count <= 0 || !filesPath || UpgradeRecordFile(filesPath, lines, count, request);
    FreeCorLineList(lines);
    FreeCorInstalledFile(reinterpret_cast<void**>(&filesPath));
    return upgraded;
}

// The number of record files left as they were.
int UpgradeUser(const char* user, const UpgradeRequest& request)
{
    char** installedNames = nullptr;
    const int count = GetListOfInstalledArchives(&installedNames, user);
    int skipped = 0;
    for (int i = 0; i < count; ++i)
        skipped += UpgradeInstallation(installedNames[i], user, request) ? 0 : 1;
    FreeCorLineList(installedNames);
    return skipped;
}

int UpgradeEveryUser(const UpgradeRequest& request)
{
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    if (!users)
        return 0;
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        skipped += UpgradeUser(users[i], request);
        delete[] users[i];
    }
    delete[] users;
    return skipped;
}

} // namespace

int main(int argc, char** argv)
{
    const UpgradeRequest request = ReadUpgradeRequest(argc, argv);
    if (request.status != eREQUEST_ACCEPTED) {
        std::fputs(request.message.c_str(), stdout);
        std::fputs(kUsageText, stdout);
        return request.status;
    }
    return UpgradeEveryUser(request) == 0 ? 0 : kFilesSkipped;
}
