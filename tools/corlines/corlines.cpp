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

// What the record files of every user need: the ones to be regrouped, how
// many are left as they were (each named when it was judged), and the
// backups that an earlier run kept beside files now in the new layout.
struct UpgradePlan {
    std::vector<RecordFileRewrite> rewrites;
    int left = 0;
    std::vector<std::string> backups;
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

std::string BackupPathOf(const std::string& path)
{
    return path + ".backup";
}

bool FileExists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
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
            if (FileExists(BackupPathOf(path)))
                plan.backups.push_back(BackupPathOf(path));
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

// Copies the record file beside it, then replaces it in one step, so that a
// crash or a full disk leaves either the old records or the new ones, and
// the old ones in the backup. False, with the file as it was and no backup,
// when either cannot be written.
bool BackUpAndReplace(const RecordFileRewrite& rewrite)
{
    const std::string backup = BackupPathOf(rewrite.path);
    if (RewriteFileBytes(backup.c_str(), rewrite.bytes.data(), rewrite.bytes.size()) != 0)
        return false;
    const std::string& text = rewrite.upgradedText;
    if (RewriteTextFile(rewrite.path.c_str(), text.data(), text.size()) == 0)
        return true;
    std::remove(backup.c_str());
    return false;
}

// Every record file is read before the first is written: one that changed
// in between (a play or a rating recorded meanwhile) is left as it is now,
// as is one that cannot be rewritten; each is named.
bool RewriteWithBackup(const RecordFileRewrite& rewrite)
{
    std::string bytes;
    const bool read = ReadWholeFile(rewrite.path.c_str(), false, bytes);
    if (read && bytes == rewrite.bytes && BackUpAndReplace(rewrite))
        return true;
    const char* left = read && bytes != rewrite.bytes ? "Changed while corlines ran" : "Not upgraded";
    std::fprintf(stderr, "%s, left as it was: %s\n", left, rewrite.path.c_str());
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
    std::vector<std::string> backups = plan.backups;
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
