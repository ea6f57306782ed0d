// corlines: run once after a release that grew the map record, so that old
// record files keep lining up with the new reader.
#include <cstdio>
#include <string>
#include <vector>

#include "CorStorePrefs.h"
#include "LineList.h"
#include "RecordLayoutUpgrade.h"
#include "TextFileRewrite.h"
#include "UpgradeRequest.h"
#include "WholeFile.h"
#include "corworks.h"

namespace {

// A record file to be regrouped: its bytes as they were read and its text in
// the new layout.
struct RecordFileRewrite {
    std::string path;
    std::string bytes;
    std::string upgradedText;
};

// What the record files of every user need: the ones to be regrouped, and
// how many are left as they were (each named when it was judged).
struct UpgradePlan {
    std::vector<RecordFileRewrite> rewrites;
    int left = 0;
};

// The line reader stops at a line it cannot hold whole and cuts a line at a
// NUL; a rewrite from what it read would drop every record after that point.
bool LinesHoldWholeText(const char* const* lines, int count, const std::string& text)
{
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined == text;
}

std::string LinesPerRecord(long long count)
{
    return "the layout of " + std::to_string(count) + " lines per map";
}

long long NewLineCount(const UpgradeRequest& request)
{
    return NewLayoutLineCount(request.previousLineCount, request.addedText);
}

// Plans the regrouping of a record file that reads as records of the
// previous layout and as nothing else. A file upgraded before is left alone;
// one that cannot be read whole or is in another layout stays as it was.
// Each left alone is named on standard error.
void PlanRecordFile(const char* path, const char* const* lines, int count, const UpgradeRequest& request,
                    UpgradePlan& plan)
{
    std::string left = "Not upgraded";
    std::string bytes;
    if (ReadWholeFile(path, false, bytes) && LinesHoldWholeText(lines, count, TextOfFileBytes(bytes)))
        switch (FitOfRecordLines(lines, count, request.previousLineCount, request.addedText)) {
        case RecordLayoutFit::kNoRecords:
            return;
        case RecordLayoutFit::kNewLayout:
            std::fprintf(stderr, "Already in %s, left as it was: %s\n", LinesPerRecord(NewLineCount(request)).c_str(),
                         path);
            return;
        case RecordLayoutFit::kPreviousLayout:
            plan.rewrites.push_back(
                {path, bytes, UpgradedRecordText(lines, count, request.previousLineCount, request.addedText)});
            return;
        case RecordLayoutFit::kOtherLayout:
            left = "Not in " + LinesPerRecord(request.previousLineCount);
            break;
        }
    std::fprintf(stderr, "%s, left as it was: %s\n", left.c_str(), path);
    ++plan.left;
}

void PlanInstallation(const char* installedName, const char* user, const UpgradeRequest& request, UpgradePlan& plan)
{
    char** lines = nullptr;
    char* filesPath = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(installedName, &lines, nullptr, &filesPath, user);
    if (count > 0 && filesPath)
        PlanRecordFile(filesPath, lines, count, request, plan);
    FreeCorLineList(lines);
    FreeCorInstalledFile(reinterpret_cast<void**>(&filesPath));
}

void PlanUser(const char* user, const UpgradeRequest& request, UpgradePlan& plan)
{
    char** installedNames = nullptr;
    const int count = GetListOfInstalledArchives(&installedNames, user);
    for (int i = 0; i < count; ++i)
        PlanInstallation(installedNames[i], user, request, plan);
    FreeCorLineList(installedNames);
}

UpgradePlan PlanEveryUser(const UpgradeRequest& request)
{
    UpgradePlan plan;
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    if (!users)
        return plan;
    for (int i = 0; i < count; ++i) {
        PlanUser(users[i], request, plan);
        delete[] users[i];
    }
    delete[] users;
    return plan;
}

// Records of another number of lines than the library's reader takes would
// be read in the wrong groups: maps run together and ratings are lost.
int RefuseLayoutNotRead(const UpgradePlan& plan, const UpgradeRequest& request)
{
    std::fprintf(stderr,
                 "Not written: the records would get %lld lines per map, while this corworks.dll reads %d "
                 "(--force writes them anyway). Left as they were:\n",
                 NewLineCount(request), COR_RECORD_LINE_COUNT);
    for (const RecordFileRewrite& rewrite : plan.rewrites)
        std::fprintf(stderr, "    %s\n", rewrite.path.c_str());
    return kLayoutNotRead;
}

std::string BackupPathOf(const std::string& path)
{
    return path + ".backup";
}

// Copies the record file beside it as it was read, then replaces it in one
// step, so that a crash or a full disk leaves either the old records or the
// new ones, and the old ones in the backup. A file that changed since it was
// read, or whose backup or new content cannot be written, stays as it was
// (and without a backup) and is named.
bool RewriteWithBackup(const RecordFileRewrite& rewrite)
{
    const std::string backup = BackupPathOf(rewrite.path);
    std::string bytes;
    if (!ReadWholeFile(rewrite.path.c_str(), false, bytes) || bytes != rewrite.bytes) {
        std::fprintf(stderr, "Changed while corlines ran, left as it was: %s\n", rewrite.path.c_str());
        return false;
    }
    if (RewriteFileBytes(backup.c_str(), bytes.data(), bytes.size()) == 0) {
        const std::string& text = rewrite.upgradedText;
        if (RewriteTextFile(rewrite.path.c_str(), text.data(), text.size()) == 0)
            return true;
        std::remove(backup.c_str());
    }
    std::fprintf(stderr, "Not upgraded, left as it was: %s\n", rewrite.path.c_str());
    return false;
}

// Backups stay until every record file is in the new layout, so that a run
// that upgraded only some can be undone by hand.
void SettleBackups(const std::vector<std::string>& backups, bool everyFileUpgraded)
{
    for (const std::string& backup : backups)
        if (!everyFileUpgraded)
            std::fprintf(stderr, "Backup kept, since not every record file was upgraded: %s\n", backup.c_str());
        else if (std::remove(backup.c_str()) != 0)
            std::fprintf(stderr, "Backup not removed: %s\n", backup.c_str());
}

int UpgradeEveryUser(const UpgradeRequest& request)
{
    const UpgradePlan plan = PlanEveryUser(request);
    if (!plan.rewrites.empty() && NewLineCount(request) != COR_RECORD_LINE_COUNT && !request.force)
        return RefuseLayoutNotRead(plan, request);
    int left = plan.left;
    std::vector<std::string> backups;
    for (const RecordFileRewrite& rewrite : plan.rewrites)
        if (RewriteWithBackup(rewrite))
            backups.push_back(BackupPathOf(rewrite.path));
        else
            ++left;
    SettleBackups(backups, left == 0);
    return left == 0 ? 0 : kFilesSkipped;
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
    return UpgradeEveryUser(request);
}
